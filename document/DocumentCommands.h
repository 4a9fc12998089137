// New, Open, Save and Exit over the one text, with the save question.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "document/Document.h"
#include "os/FileStamp.h"

namespace sorivant {

struct Module1;
class Dialogs;
class DocumentView;
struct EncodedDocument;

inline const QString kFileFilter = QStringLiteral("Text|*.txt|すべてのファイル|*.*|");
inline const QString kSaveQuestion = QStringLiteral("変更を保存するんかいの？");
inline const QString kSaveWaitsForConversion =
    QStringLiteral("変換が済むまでは保存できんけぇ、済んでからもう一度保存してくれぇ。");

// The answers to a save that would lose characters, the first the default;
// each with its key, as the toolkit's own はい(Y) and いいえ(N).
inline const QString kSaveWithQuestionMarks = QStringLiteral("「?」にして保存する(&Q)");
inline const QString kSaveAsUtf8 = QStringLiteral("UTF-8 で保存する(&U)");
inline const QString kDontSave = QStringLiteral("保存せん(&N)");
// The answers when the file to be written over is no longer what the window
// read or wrote.
inline const QString kOverwrite = QStringLiteral("上書きする(&O)");
inline const QString kSaveHereAgain = QStringLiteral("ここに保存する(&H)");
inline const QString kSaveElsewhere = QStringLiteral("別の名前で保存する(&A)");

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
    enum class Losses { Accept, AsUtf8, Refuse };
    Losses ConfirmLosses(const EncodedDocument& encoded);
    // Reads the box and encodes it in format.
    EncodedDocument Encode(const DocumentFormat& format);
    enum class Overwrite { Go, Elsewhere, Refuse };
    // Asks first when path is the file last read or written and it has
    // changed or gone since.
    Overwrite ConfirmOverwrite(const QString& path);
    // Remembers the file at path as the window left it.
    void Stamp(const QString& path);
    QString SuggestedSavePath() const;
    void ShowFileError(const QString& path, const QString& reason);

    Module1& state_;
    Dialogs& dialogs_;
    DocumentView& view_;
    DocumentFormat format_ = kNewTextFormat;
    QString path_;                    // empty for a new text
    QString lastFolder_;              // of the file last opened or saved
    std::optional<FileStamp> stamp_;  // of path_, when it was read or written
    bool stampFromSave_ = false;      // written last, not read
    bool loading_ = false;  // a file is being read or written; the window's events still run
};

}  // namespace sorivant
