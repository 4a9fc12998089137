// The main window: six command buttons, the document text box and the progress bar.
#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "document/DocumentCommands.h"
#include "document/DocumentView.h"
#include "ui/BoxText.h"
#include "ui/TextBox.h"
#include "ui/frmAbout.h"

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
    // The file named on the command line, opened into the empty text at
    // start-up: one that cannot be read leaves the text empty and unchanged
    // after the message.
    void OpenStartFile(const QString& path);
    const DocumentCommands& Commands() const { return commands_; }
    // True once Exit (or the window's close control) has ended the program.
    bool HasEnded() const { return ended_; }

    // The command buttons, left to right; Form1.cpp lists them in one table.
    QToolButton* Command1 = nullptr;       // 新規: a new, empty text
    QToolButton* Command2 = nullptr;       // 開く: open a file
    QToolButton* Command3 = nullptr;       // 保存: save the text
    QToolButton* Command4 = nullptr;       // 変換: convert the text into dialect
    QToolButton* Command5 = nullptr;       // 情報: the About dialog
    QToolButton* Command6 = nullptr;       // 終了: end the program
    TextBox* Text1 = nullptr;              // the text being worked on
    QProgressBar* ProgressBar1 = nullptr;  // the conversion's progress

    // Test seams: how long the engine runs between two event pumps, and a
    // hook that runs between slices (it may throw to simulate a failure).
    std::chrono::milliseconds ConvertSliceBudget{5};
    std::function<void()> BetweenConvertSlices;
    // Test seam: the pieces the box's text is put in and read out in by Open
    // and Save, and how often the event loop runs between them.
    PieceSizes TextPieces;

  public slots:
    // The buttons' click handlers, each a forward to the command it names.
    void Command1_Click();  // New
    void Command2_Click();  // Open
    void Command3_Click();  // Save
    void Command4_Click();  // Convert
    void Command5_Click();  // ShowAbout
    void Command6_Click();  // Exit
    void Text1_Change();    // the text changed: it is now unsaved
    void Form_Resize();     // lays the box and the bar out for the window's size

  signals:
    void ProgramEnded();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void AddCommands();
    void OpenDroppedFile(const QString& path);
    void Convert();
    void ShowAbout();
    void Exit();
    void CreateAbout();
    void EndProgram();
    void Undo();
    void Redo();

    void ReadDocumentText(const std::function<void(std::u16string_view)>& take) override;
    std::size_t DocumentLengthAtMost() const override;
    void SetDocumentText(const QString& text) override;
    void ShowSavedText(const QString& text) override;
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
