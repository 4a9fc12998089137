// The modal pieces as the toolkit's own message boxes and file dialogs.
#pragma once

#include <QString>
#include <memory>

#include "document/Dialogs.h"

class QFileDialog;
class QMessageBox;

namespace sorivant {

// "Text|*.txt|すべてのファイル|*.*|" -> "Text (*.txt);;すべてのファイル (*.*)"
QString ToQtNameFilters(const QString& classicFilter);

// Built but not shown, so tests can look at them without a modal loop.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& prompt,
                                            MsgButtons buttons, MsgIcon icon,
                                            const QString& caption);
// The answers as buttons in the order given, the last one Escape's.
std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* parent, const QString& prompt,
                                             const QStringList& answers, int defaultAnswer,
                                             MsgIcon icon, const QString& caption);
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const QString& classicFilter);
// Confirms before replacing an existing file. suggested: a file to propose (in
// its folder), a folder to start in, or empty.
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& classicFilter,
                                            const QString& suggested = {});

class QtDialogs : public Dialogs {
  public:
    MsgResult MsgBox(QWidget* parent, const QString& prompt, MsgButtons buttons, MsgIcon icon,
                     const QString& caption = kAppTitle) override;
    int Ask(QWidget* parent, const QString& prompt, const QStringList& answers, int defaultAnswer,
            MsgIcon icon, const QString& caption = kAppTitle) override;
    QString ShowOpen(QWidget* parent, const QString& filter) override;
    QString ShowSave(QWidget* parent, const QString& filter, const QString& suggested) override;
};

}  // namespace sorivant
