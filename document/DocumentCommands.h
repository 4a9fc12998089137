// New, Open, Save and Exit over the one text, with the save question.
#pragma once

#include <QString>

#include "document/Document.h"

namespace sorivant {

struct Module1;
class Dialogs;
class DocumentView;
struct EncodedDocument;

inline const QString kFileFilter = QStringLiteral("Text|*.txt|すべてのファイル|*.*|");
inline const QString kSaveQuestion = QStringLiteral("変更を保存するんかいの？");
inline const QString kSaveWaitsForConversion =
    QStringLiteral("変換が済むまでは保存できんけぇ、済んでからもう一度保存してくれぇ。");

enum class SaveOutcome { Saved, NothingToSave, NotSaved };

class DocumentCommands {
  public:
    DocumentCommands(Module1& state, Dialogs& dialogs, DocumentView& view);

    void New();
    // Through the open dialog.
    void Open();
    // A file named on the command line or dropped on the window: like Open,
    // save question included, without the dialog.
    void OpenFile(const QString& path);
    SaveOutcome Save();
    // True when the program is to end now.
    bool Exit();

    // How the text in the box goes back to its file, and which file.
    const DocumentFormat& Format() const { return format_; }
    const QString& Path() const { return path_; }

  private:
    // True when the command may go on. A Yes whose save wrote nothing counts
    // as Cancel, so unsaved text is never dropped.
    bool SaveQuestionAllowsGoingOn();
    void Load(const QString& path);
    bool ConfirmLosses(const EncodedDocument& encoded);
    QString SuggestedSavePath() const;
    void ShowFileError(const QString& path, const QString& reason);

    Module1& state_;
    Dialogs& dialogs_;
    DocumentView& view_;
    DocumentFormat format_ = kNewTextFormat;
    QString path_;          // empty for a new text
    QString lastFolder_;    // of the file last opened or saved
    bool loading_ = false;  // a file is being read or written; the window's events still run
};

}  // namespace sorivant
