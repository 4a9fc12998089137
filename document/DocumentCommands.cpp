/*
 * Runs the commands that replace, save or leave the one text in the window. Those that would drop
 * it first pass SaveQuestionAllowsGoingOn, which may itself run a whole Save. Large files are
 * read, encoded and written on a worker thread, and loading_ keeps New, Open, OpenFile and Save
 * from starting meanwhile, as Converting does. format_, path_ and stamp_ describe the file behind
 * the text; they change only once a read or write has succeeded, or for a new text.
 */
#include "document/DocumentCommands.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <chrono>
#include <future>
#include <optional>

#include "core/textfile/TextFile.h"
#include "document/Dialogs.h"
#include "document/DocumentFile.h"
#include "document/DocumentView.h"
#include "document/Module1.h"
#include "document/SystemFile.h"
#include "document/TextConvert.h"

namespace sorivant {
namespace {

// toUcs4 joins a surrogate pair into one code point, so a character beyond U+FFFF is named whole,
// as U+1F600, not as two halves; four digits is only the least width.
QString NamedCharacters(const QStringList& chars) {
    QString out;
    for (const QString& c : chars) {
        // The code tells look-alikes apart: 〜 U+301C is lost where ～ U+FF5E is kept.
        const QString code =
            QStringLiteral("%1").arg(c.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper();
        out += QStringLiteral("「%1」(U+%2)").arg(c, code);
    }
    return out;
}

QString UnmappableQuestion(const EncodedDocument& encoded) {
    QString named = NamedCharacters(encoded.firstLost);
    if (encoded.moreLost) named += QStringLiteral("など");
    return QStringLiteral(
               "Shift_JIS で書けん文字が %1 個（%2）あるけぇ、保存すると「?」になってしまうで。"
               "UTF-8 で保存すりゃあ、そのまま残るで。それでも Shift_JIS で保存するんかいの？")
        .arg(encoded.unmappable)
        .arg(named);
}

QString ChangedOnDiskQuestion(const QString& path, bool sinceSave, bool gone) {
    const QString since =
        sinceSave ? QStringLiteral("この窓で保存した後で") : QStringLiteral("この窓で開いた後で");
    if (gone)
        return QStringLiteral("「%1」は、%2消されたか名前が変わっとるで。どうするんかいの？")
            .arg(path, since);
    return QStringLiteral(
               "「%1」は、%2ほかのプログラムか別の窓に書き換えられとるで。"
               "上書きすると、そっちで変えた所は消えてしまうで。どうするんかいの？")
        .arg(path, since);
}

// The encoding's name is a view, which promises no terminator, so its length is passed along.
QString UndecodableNotice(const QString& path, std::size_t count, TextEncoding encoding) {
    return QStringLiteral(
               "「%1」には %2 で読めん所が %3 "
               "か所あったけぇ、そこは「\uFFFD」にしといたで。")
        .arg(path)
        .arg(QString::fromUtf8(EncodingName(encoding).data(),
                               static_cast<qsizetype>(EncodingName(encoding).size())))
        .arg(count);
}

// Reading and decoding take about 12 ms a megabyte, encoding a saved text
// about as long.
constexpr qint64 kInBackgroundFrom = 1024 * 1024;

// Large files are read, encoded and written on a worker thread while the
// window keeps painting; user input waits meanwhile, so nothing acts on a
// half-read or half-saved text.
template <typename Work>
auto KeepingWindowLive(qint64 size, Work work) -> decltype(work()) {
    // Small work, or work with no application whose events could run, is done at once on the
    // calling thread.
    if (!QCoreApplication::instance() || size < kInBackgroundFrom) return work();
    // The launch policy must be async: a deferred task never reports ready to wait_for, and the
    // loop below would not end.
    auto running = std::async(std::launch::async, std::move(work));
    while (running.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // An exception thrown in the worker comes out here, so callers catch DocumentFileError alike
    // for small and large files.
    return running.get();
}

// A missing file has size 0, so its read runs directly and fails there.
OpenedDocument ReadKeepingWindowLive(const QString& path) {
    return KeepingWindowLive(QFileInfo(path).size(), [path] { return ReadDocumentFile(path); });
}

// Holds the flag true for a scope, early returns and exceptions included. The end sets it false
// whatever it was before, so two must not overlap on one flag: the inner would clear it too soon.
class BusyWhile {
  public:
    explicit BusyWhile(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyWhile() { flag_ = false; }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

  private:
    bool& flag_;
};

}  // namespace

// Only references are kept, so state, dialogs and view must outlive this object.
DocumentCommands::DocumentCommands(Module1& state, Dialogs& dialogs, DocumentView& view)
    : state_(state), dialogs_(dialogs), view_(view) {}

bool DocumentCommands::SaveQuestionAllowsGoingOn() {
    if (!state_.Modified) return true;
    switch (dialogs_.MsgBox(view_.DialogParent(), kSaveQuestion, MsgButtons::YesNoCancel,
                            MsgIcon::Exclamation)) {
        case MsgResult::Yes:
            // Save would turn this down without a word, so the user is told the reason here.
            if (state_.Converting) {
                dialogs_.MsgBox(view_.DialogParent(), kSaveWaitsForConversion, MsgButtons::Ok,
                                MsgIcon::Information);
                return false;
            }
            // A cancelled dialog, a refused loss and a failed write all come back as NotSaved,
            // which stops the command that asked.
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
    if (state_.Converting || loading_) return;
    if (!SaveQuestionAllowsGoingOn()) return;
    view_.SetDocumentText(QString());
    // Cleared after SetDocumentText, whose change event may mark the text as modified.
    state_.Modified = false;
    format_ = kNewTextFormat;
    path_.clear();
    // Without a stamp ConfirmOverwrite has nothing to compare and asks nothing.
    stamp_.reset();
}

void DocumentCommands::Open() {
    if (state_.Converting || loading_) return;
    if (!SaveQuestionAllowsGoingOn()) return;
    const QString path = dialogs_.ShowOpen(view_.DialogParent(), kFileFilter);
    if (path.isEmpty()) return;  // the text and its flag stay as they were
    Load(path);
}

void DocumentCommands::OpenFile(const QString& path) {
    if (state_.Converting || loading_) return;
    if (!SaveQuestionAllowsGoingOn()) return;
    Load(path);
}

void DocumentCommands::Load(const QString& path) {
    // Reading and putting the text in the box both let the window's events run.
    const BusyWhile busy(loading_);
    OpenedDocument opened;
    try {
        // A read that fails throws before the box is touched, so the text, format_ and path_
        // remain those of the earlier document.
        opened = ReadKeepingWindowLive(path);
    } catch (const DocumentFileError& e) {
        state_.Modified = true;
        ShowFileError(e.path(), e.reason());
        return;
    }
    view_.SetDocumentText(opened.document.text);
    state_.Modified = false;
    format_ = opened.document.format;
    path_ = opened.document.path;
    lastFolder_ = QFileInfo(path_).absolutePath();
    Stamp(path_);
    stampFromSave_ = false;
    // Told last, when the box and the fields already describe the new file; format_ by now holds
    // the encoding it was read in.
    if (opened.undecodable > 0)
        dialogs_.MsgBox(view_.DialogParent(),
                        UndecodableNotice(path, opened.undecodable, format_.encoding),
                        MsgButtons::Ok, MsgIcon::Exclamation);
}

DocumentCommands::Losses DocumentCommands::ConfirmLosses(const EncodedDocument& encoded) {
    // Only code page 932 loses characters; a Unicode file holds them all.
    if (encoded.unmappable == 0 || format_.encoding != TextEncoding::Cp932) return Losses::Accept;
    // Escape gives the last answer, index 2, which falls to default, so leaving the question saves
    // nothing.
    switch (dialogs_.Ask(view_.DialogParent(), UnmappableQuestion(encoded),
                         {kSaveWithQuestionMarks, kSaveAsUtf8, kDontSave}, 0,
                         MsgIcon::Exclamation)) {
        case 0:
            return Losses::Accept;
        case 1:
            return Losses::AsUtf8;
        default:
            return Losses::Refuse;
    }
}

EncodedDocument DocumentCommands::Encode(const DocumentFormat& format) {
    // Read out of the box and encoded a piece at a time: the text is never
    // held a second time beside the box's own copy. A file whose lines must
    // be matched against its bytes is matched at the end.
    const BusyWhile busy(loading_);
    const std::size_t length = view_.DocumentLengthAtMost();
    DocumentEncoder encoder(format, length);
    // The pieces are appended on this thread as the view hands them over; only Finish may go to
    // the worker.
    view_.ReadDocumentText([&encoder](std::u16string_view piece) { encoder.Append(piece); });
    // A UTF-16 unit is two bytes: 600,000 units count as 1,200,000, above the limit of 1,048,576,
    // and go to the worker. The lambda may borrow encoder because KeepingWindowLive returns only
    // when the work is done.
    return KeepingWindowLive(static_cast<qint64>(length) * 2,
                             [&encoder] { return std::move(encoder).Finish(); });
}

void DocumentCommands::Stamp(const QString& path) { stamp_ = StampOf(ToFileSystemPath(path)); }

DocumentCommands::Overwrite DocumentCommands::ConfirmOverwrite(const QString& path) {
    // Asks only about the file this text belongs to, and only if it existed when stamped. The
    // comparison is of absolute paths as text; ShowSave itself asks before replacing any other
    // file.
    if (!stamp_ || !stamp_->exists || path_.isEmpty() ||
        QFileInfo(path).absoluteFilePath() != path_)
        return Overwrite::Go;
    const std::optional<FileStamp> now = StampOf(ToFileSystemPath(path));
    // nullopt means the file's present state could not be learnt; the save goes on, and a write
    // that fails reports its own reason.
    if (!now || *now == *stamp_) return Overwrite::Go;
    const bool gone = !now->exists;
    // For a changed file Enter means saving elsewhere, so that a hasty key does not wipe out the
    // other change. For one that is gone there is nothing to overwrite, and Enter saves here
    // again.
    switch (dialogs_.Ask(view_.DialogParent(), ChangedOnDiskQuestion(path, stampFromSave_, gone),
                         {gone ? kSaveHereAgain : kOverwrite, kSaveElsewhere, kDontSave},
                         gone ? 0 : 1, MsgIcon::Exclamation)) {
        case 0:
            return Overwrite::Go;
        case 1:
            return Overwrite::Elsewhere;
        default:
            return Overwrite::Refuse;
    }
}

// The current file comes first, then the folder last used, which still serves after New; before
// any file both are empty.
QString DocumentCommands::SuggestedSavePath() const {
    if (!path_.isEmpty()) return path_;
    return lastFolder_;
}

// Encodes first, then asks about losses, place and overwriting, and writes only after all the
// answers. A return before the write leaves format_, path_ and stamp_ tied to the earlier file.
SaveOutcome DocumentCommands::Save() {
    if (state_.Converting || loading_) return SaveOutcome::NotSaved;
    if (!state_.Modified) return SaveOutcome::NothingToSave;
    // Worked on as a copy, so a switch to UTF-8 becomes the document's format only once the file
    // is written.
    DocumentFormat format = format_;
    EncodedDocument encoded = Encode(format);
    switch (ConfirmLosses(encoded)) {
        case Losses::Accept:
            break;
        case Losses::AsUtf8:
            // Every line is written anew: the bytes kept are code page 932's.
            format =
                DocumentFormat{{TextEncoding::Utf8, format_.lineEnds, format_.finalLineEnd}, {}};
            // The first encoding already has "?" for the lost characters, so the box is read
            // again.
            encoded = Encode(format);
            break;
        case Losses::Refuse:
            return SaveOutcome::NotSaved;
    }
    QString path = SuggestedSavePath();
    for (;;) {
        // After the answer to save elsewhere, the dialog comes back proposing the path just
        // chosen.
        path = dialogs_.ShowSave(view_.DialogParent(), kFileFilter, path);
        if (path.isEmpty()) return SaveOutcome::NotSaved;
        const Overwrite overwrite = ConfirmOverwrite(path);
        if (overwrite == Overwrite::Go) break;
        if (overwrite == Overwrite::Refuse) return SaveOutcome::NotSaved;
    }
    // Being optional, it can end before the notice is shown; after a throw it lasts until Save
    // returns, past the error box.
    std::optional<BusyWhile> busy;
    try {
        busy.emplace(loading_);
        const auto notice =
            KeepingWindowLive(static_cast<qint64>(encoded.bytes.size()),
                              [&path, &encoded] { return WriteDocumentFile(path, encoded.bytes); });
        busy.reset();
        if (notice)
            dialogs_.MsgBox(view_.DialogParent(), *notice, MsgButtons::Ok, MsgIcon::Information);
    } catch (const DocumentFileError& e) {
        state_.Modified = true;
        ShowFileError(e.path(), e.reason());
        return SaveOutcome::NotSaved;
    }
    // The box never claims to hold what the file does not.
    if (encoded.unmappable > 0) {
        // The bytes are written and go into the reading; the text read goes
        // before the box compares itself with it.
        const QString saved = ToQString(OpenTextFile(std::move(encoded.bytes)).text);
        view_.ShowSavedText(saved);
    }
    // Cleared after ShowSavedText, since that is itself an edit of the box.
    state_.Modified = false;
    // The origin stays the file as first read, so the next save matches lines against those bytes;
    // after a switch to UTF-8 there is none.
    format_ = std::move(format);
    // Made absolute because ConfirmOverwrite compares absolute paths with it.
    path_ = QFileInfo(path).absoluteFilePath();
    lastFolder_ = QFileInfo(path_).absolutePath();
    // Taken after the write; an older stamp would make this very save look like another program's
    // change.
    Stamp(path_);
    stampFromSave_ = true;
    return SaveOutcome::Saved;
}

bool DocumentCommands::Exit() {
    if (!SaveQuestionAllowsGoingOn()) return false;
    // With the flag down, a further Exit goes through without asking again.
    state_.Modified = false;
    return true;
}

}  // namespace sorivant
