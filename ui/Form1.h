// The main window: six command buttons, the document text box and the progress bar.
#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "document/DocumentCommands.h"
#include "document/DocumentView.h"
#include "ui/frmAbout.h"

class QCursor;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace sorivant {

struct Module1;
class Dialogs;
class ConversionUndoPlace;
class HoverFocus;

class Form1 : public QWidget, private DocumentView {
    Q_OBJECT

  public:
    Form1(Module1& state, Dialogs& dialogs, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence. False when the default dictionary cannot be
    // loaded; the user has then been told which file, line and reason.
    bool Form_Load();

    frmAbout* About() const { return about_; }
    // Opens a file named on the command line or dropped on the window, with
    // the save question first when the text is unsaved.
    void OpenFile(const QString& path);
    const DocumentCommands& Commands() const { return commands_; }
    // True once Exit (or the window's close control) has ended the program.
    bool HasEnded() const { return ended_; }

    QToolButton* Command1 = nullptr;
    QToolButton* Command2 = nullptr;
    QToolButton* Command3 = nullptr;
    QToolButton* Command4 = nullptr;
    QToolButton* Command5 = nullptr;
    QToolButton* Command6 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Test seams: how long the engine runs between two event pumps, and a
    // hook that runs between slices (it may throw to simulate a failure).
    std::chrono::milliseconds ConvertSliceBudget{5};
    std::function<void()> BetweenConvertSlices;

  public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Text1_Change();
    void Form_Resize();

  signals:
    void ProgramEnded();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QToolButton* MakeCommandButton(const QCursor& pointer, const QString& caption,
                                   const QString& icon, int left);
    void CreateAbout();
    void EndProgram();
    void AddKeys();
    void Undo();
    void Redo();

    QString DocumentText() const override;
    void SetDocumentText(const QString& text) override;
    QWidget* DialogParent() override { return this; }

    Module1& state_;
    Dialogs& dialogs_;
    DocumentCommands commands_;
    HoverFocus* hover_ = nullptr;
    ConversionUndoPlace* undoPlace_ = nullptr;
    QPointer<frmAbout> about_;  // destroys itself when closed with its own close control
    bool ended_ = false;
};

}  // namespace sorivant
