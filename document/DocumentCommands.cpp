#include "document/DocumentCommands.h"

#include "document/Module1.h"
#include "document/DocumentFile.h"
#include "document/DocumentView.h"
#include "document/Dialogs.h"

namespace sorivant {
namespace {

const QString kSaveQuestion = QStringLiteral("変更を保存するんかいの？");

QString UnmappableQuestion(std::size_t count) {
    return QStringLiteral(
               "Shift_JIS で書けん文字が %1 個あるけぇ、保存すると「?」になってしまうで。"
               "それでも保存するんかいの？")
        .arg(count);
}

QString UndecodableNotice(const QString& path, std::size_t count) {
    return QStringLiteral(
               "「%1」には Shift_JIS で読めん所が %2 "
               "か所あったけぇ、そこは「\uFFFD」にしといたで。")
        .arg(path)
        .arg(count);
}

}  // namespace

DocumentCommands::DocumentCommands(Module1& state, Dialogs& dialogs, DocumentView& view)
    : state_(state), dialogs_(dialogs), view_(view) {}

bool DocumentCommands::SaveQuestionAllowsGoingOn() {
    if (!state_.Modified) return true;
    switch (dialogs_.MsgBox(view_.DialogParent(), kSaveQuestion, MsgButtons::YesNoCancel,
                            MsgIcon::Exclamation)) {
        case MsgResult::Yes:
            return Save() == SaveOutcome::Saved;
        case MsgResult::No:
            return true;
        default:
            return false;
    }
}

void DocumentCommands::ShowFileError(const QString& path, const QString& reason) {
    dialogs_.MsgBox(view_.DialogParent(), QStringLiteral("「%1」\n%2").arg(path, reason),
                    MsgButtons::Ok, MsgIcon::Critical);
}

void DocumentCommands::New() {
    if (state_.Converting) return;
    if (!SaveQuestionAllowsGoingOn()) return;
    view_.SetDocumentText(QString());
    state_.Modified = false;
}

void DocumentCommands::Open() {
    if (state_.Converting) return;
    if (!SaveQuestionAllowsGoingOn()) return;
    const QString path = dialogs_.ShowOpen(view_.DialogParent(), kFileFilter);
    if (path.isEmpty()) return;  // the text and its flag stay as they were
    OpenedDocument doc;
    try {
        doc = ReadDocumentFile(path);
    } catch (const DocumentFileError& e) {
        state_.Modified = true;
        ShowFileError(e.path(), e.reason());
        return;
    }
    view_.SetDocumentText(doc.text);
    state_.Modified = false;
    if (doc.undecodable > 0)
        dialogs_.MsgBox(view_.DialogParent(), UndecodableNotice(path, doc.undecodable),
                        MsgButtons::Ok, MsgIcon::Exclamation);
}

SaveOutcome DocumentCommands::Save() {
    if (state_.Converting) return SaveOutcome::NotSaved;
    if (!state_.Modified) return SaveOutcome::NothingToSave;
    const EncodedDocument encoded = EncodeDocument(view_.DocumentText());
    if (encoded.unmappable > 0 &&
        dialogs_.MsgBox(view_.DialogParent(), UnmappableQuestion(encoded.unmappable),
                        MsgButtons::YesNo, MsgIcon::Exclamation) != MsgResult::Yes)
        return SaveOutcome::NotSaved;
    const QString path = dialogs_.ShowSave(view_.DialogParent(), kFileFilter);
    if (path.isEmpty()) return SaveOutcome::NotSaved;
    try {
        WriteDocumentFile(path, encoded.bytes);
    } catch (const DocumentFileError& e) {
        state_.Modified = true;
        ShowFileError(e.path(), e.reason());
        return SaveOutcome::NotSaved;
    }
    state_.Modified = false;
    return SaveOutcome::Saved;
}

bool DocumentCommands::Exit() {
    if (!SaveQuestionAllowsGoingOn()) return false;
    state_.Modified = false;
    return true;
}

}  // namespace sorivant
