// New, Open, Save and Exit over the one text, with the save question.
#pragma once

#include <QString>

namespace sorivant {

struct Module1;
class Dialogs;
class DocumentView;

inline const QString kFileFilter = QStringLiteral("Text|*.txt|すべてのファイル|*.*|");

enum class SaveOutcome { Saved, NothingToSave, NotSaved };

class DocumentCommands {
  public:
    DocumentCommands(Module1& state, Dialogs& dialogs, DocumentView& view);

    void New();
    void Open();
    SaveOutcome Save();
    // True when the program is to end now.
    bool Exit();

  private:
    // True when the command may go on. A Yes whose save wrote nothing counts
    // as Cancel, so unsaved text is never dropped.
    bool SaveQuestionAllowsGoingOn();
    void ShowFileError(const QString& path, const QString& reason);

    Module1& state_;
    Dialogs& dialogs_;
    DocumentView& view_;
};

}  // namespace sorivant
