/*
 * Builds the main window and joins its controls to the document commands, the conversion and the
 * About dialog. A button click or its shortcut runs the same handler, which ends in commands_ or
 * in a private method here; commands_ reaches the text back through the DocumentView overrides.
 * Conversion, reading and dialogs can run the event loop inside a handler, so the flags in state_
 * and ended_ guard against what may happen meanwhile. The constructor creates and places the
 * controls, and Form_Load must follow it to load the dictionary and do the first real layout.
 */
#include "ui/Form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <vector>

#include "document/Dialogs.h"
#include "document/DictionaryMessages.h"
#include "document/Module1.h"
#include "ui/BoxText.h"
#include "ui/ButtonPointer.h"
#include "ui/CommandKeys.h"
#include "ui/ConversionRun.h"
#include "ui/ConversionUndoPlace.h"
#include "ui/FileDrop.h"
#include "ui/HoverFocus.h"
#include "ui/TextAsSaved.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"
#include "ui/frmAbout.h"

namespace sorivant {
namespace {

// Outer sizes in twips, window frame included. The constructor and Form_Resize both use them, so
// the toolkit's minimum and the layout's agree.
constexpr int kMinOuterWidth = 7000;
constexpr int kMinOuterHeight = 6000;

QString FolderText(const std::filesystem::path& folder) {
    return QString::fromStdU16String(folder.u16string());
}

// One row per command button, left to right, which is also the tab order
// after the text box.
struct CommandRow {
    // A pointer to member, so the one static table holds no window's buttons; AddCommands fills
    // the member in for the window being built.
    QToolButton* Form1::*button;
    QString caption;
    QString icon;
    int left;                       // twips from the window's left edge
    QList<QKeySequence> keys;       // anywhere in the window; the tooltip names them
    QList<QKeySequence> quietKeys;  // anywhere in the window, left out of the tooltip
    void (Form1::*click)();
};

// Built once, on the first call. Buttons start 960 twips apart but are 975 wide, so neighbours
// overlap by 15: the first ends at 120 + 975 = 1095 and the second starts at 1080.
const std::vector<CommandRow>& CommandRows() {
    using K = QKeySequence;
    // clang-format off
    static const std::vector<CommandRow> rows{
        {&Form1::Command1, QStringLiteral("新規"), QStringLiteral(":/icons/new.svg"),     120,
         {K(Qt::CTRL | Qt::Key_N)}, {}, &Form1::Command1_Click},
        {&Form1::Command2, QStringLiteral("開く"), QStringLiteral(":/icons/open.svg"),    1080,
         {K(Qt::CTRL | Qt::Key_O)}, {}, &Form1::Command2_Click},
        {&Form1::Command3, QStringLiteral("保存"), QStringLiteral(":/icons/save.svg"),    2040,
         {K(Qt::CTRL | Qt::Key_S)}, {}, &Form1::Command3_Click},
        // The keypad's Enter is named; the main Enter key (Return to the
        // toolkit) works too.
        {&Form1::Command4, QStringLiteral("変換"), QStringLiteral(":/icons/convert.svg"), 3000,
         {K(Qt::Key_F5), K(Qt::CTRL | Qt::Key_Enter)}, {K(Qt::CTRL | Qt::Key_Return)},
         &Form1::Command4_Click},
        {&Form1::Command5, QStringLiteral("情報"), QStringLiteral(":/icons/info.svg"),    3960,
         {K(Qt::Key_F1)}, {}, &Form1::Command5_Click},
        {&Form1::Command6, QStringLiteral("終了"), QStringLiteral(":/icons/exit.svg"),    4920,
         {K(Qt::CTRL | Qt::Key_Q)}, {}, &Form1::Command6_Click},
    };
    // clang-format on
    return rows;
}

QToolButton* MakeCommandButton(QWidget* window, const QCursor& pointer, const CommandRow& row) {
    auto* button = new QToolButton(window);
    button->setText(row.caption);
    button->setIcon(QIcon(row.icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(TwipsRect(row.left, 120, 975, 975));
    button->setCursor(pointer);
    return button;
}

}  // namespace

// The order matters: the undo helper and the hover watcher are given Text1, and AddCommands uses
// both Text1 and hover_. commands_ receives this window before any control exists, so no command
// may run until the constructor is done.
Form1::Form1(Module1& state, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs), commands_(state, dialogs, *this) {
    setWindowTitle(QStringLiteral("ソリバント  Sorivant"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    Text1 = new TextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(TwipsRect(0, 1200, 6495, 3495));
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the box for the first button instead of typing a tab character.
    Text1->setTabChangesFocus(true);
    connect(Text1, &QPlainTextEdit::textChanged, this, &Form1::Text1_Change);
    undoPlace_ = new ConversionUndoPlace(Text1, [this] { return state_.Converting; });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(TwipsRect(0, 4680, 6615, 255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFocusPolicy(Qt::NoFocus);

    hover_ = new HoverFocus([this] { return state_.AboutOpen; }, this);
    hover_->Watch(Text1->viewport(), Text1);
    hover_->Watch(Text1->verticalScrollBar(), Text1);
    hover_->Watch(this, Text1);
    AddCommands();
    // The box undoes by itself while it has the focus; these keys reach it
    // from the buttons, which the pointer gives the focus to.
    AddWindowKeys(this, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { Undo(); });
    AddWindowKeys(
        this, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [this] { Redo(); });

    // Drops are refused during a conversion, when the box shows the waiting message's document
    // instead of the user's.
    auto* drop = new FileDrop([this] { return !state_.Converting && !ended_; },
                              [this](const QString& path) { OpenDroppedFile(path); }, this);
    drop->Watch(this);
    drop->Watch(Text1->viewport());

    // The toolkit's minimum excludes the frame, so the frame is taken off the outer minimum.
    setMinimumSize(TwipsToPixels(kMinOuterWidth) - kLayoutFrame.width(),
                   TwipsToPixels(kMinOuterHeight) - kLayoutFrame.height());
    // An outer rectangle: move places the frame's corner, while resize wants the size without the
    // frame. 6615 by 4965 lies below the 7000 by 6000 minimum, so the toolkit raises it to that
    // minimum.
    const QRect laidOut = TwipsRect(945, 1410, 6615, 4965);
    move(laidOut.topLeft());
    resize(laidOut.size() - kLayoutFrame);
}

Form1::~Form1() = default;

void Form1::AddCommands() {
    const QCursor pointer = MakeButtonPointer(devicePixelRatioF());
    auto* enter = new EnterPressesButton(this);
    QWidget* before = Text1;
    for (const CommandRow& row : CommandRows()) {
        QToolButton* button = MakeCommandButton(this, pointer, row);
        this->*row.button = button;
        const auto click = row.click;
        connect(button, &QToolButton::clicked, this, click);
        AddCommandKeys(this, button, row.keys, [this, click] { (this->*click)(); });
        AddWindowKeys(this, row.quietKeys, [this, click] { (this->*click)(); });
        enter->Watch(button);
        hover_->Watch(button, button);
        // Each button is chained to the one before, starting from the text box, so the table's
        // order becomes the tab order.
        QWidget::setTabOrder(before, button);
        before = button;
    }
}

void Form1::Undo() { undoPlace_->Undo(); }

void Form1::Redo() { undoPlace_->Redo(); }

void Form1::OpenFile(const QString& path) { commands_.OpenFile(path); }

void Form1::OpenDroppedFile(const QString& path) {
    OpenFile(path);
    // The user goes on typing where the file went, wherever the drag passed.
    if (ended_) return;
    activateWindow();
    Text1->setFocus(Qt::OtherFocusReason);
}

// The empty path is what shows that nothing was read, so this works only while no file has been
// opened yet; with a path already set, the flag would not be restored.
void Form1::OpenStartFile(const QString& path) {
    const bool wasModified = state_.Modified;
    commands_.OpenFile(path);
    // A file read always becomes the commands' path.
    if (commands_.Path().isEmpty()) state_.Modified = wasModified;
}

// A dictionary that cannot be loaded ends the start-up with false after one message. An empty or
// damaged one only brings a notice, and start-up goes on.
bool Form1::Form_Load() {
    state_.AboutOpen = false;
    state_.Converting = false;
    CreateAbout();
    state_.DicFileName = std::u16string(DefaultDicName);
    state_.Modified = false;
    Form_Resize();
    const auto fail = [this](const QString& why) {
        dialogs_.MsgBox(this, StartupFailureMessage(why), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    };
    try {
        state_.LoadDictionary();
    } catch (const DictionaryError& e) {
        return fail(DictionaryFailureText(e));
    } catch (...) {
        // current_exception is only meaningful inside the handler, so the text is made here.
        return fail(UnexpectedFailureText(std::current_exception()));
    }
    // Both texts are made before the first message shows; each is empty when there is nothing to
    // tell.
    for (const auto& notice : {EmptyDictionaryText(*state_.Dic), DamagedLinesText(*state_.Dic)})
        if (notice) dialogs_.MsgBox(this, *notice, MsgButtons::Ok, MsgIcon::Exclamation);
    Text1->setFocus();
    return true;
}

void Form1::CreateAbout() {
    about_ = new frmAbout(state_, dialogs_, this);
    about_->SetListFolder(FolderText(state_.AppFolder));
}

// Reckons in outer twips, then lays out the box and the bar. The box ends at 1200 + (height -
// 1900) = height - 700 and the bar starts at height - 670, which leaves 30 twips between them at
// any height.
void Form1::Form_Resize() {
    if (isMinimized()) return;
    const QSize outer = size() + kLayoutFrame;
    const int width = std::max(PixelsToTwips(outer.width()), kMinOuterWidth);
    const int height = std::max(PixelsToTwips(outer.height()), kMinOuterHeight);
    // Going to twips and back may round down; expandedTo keeps that from shrinking the window,
    // which could set off one resize after another.
    const QSize wanted =
        QSize(TwipsToPixels(width), TwipsToPixels(height)).expandedTo(outer) - kLayoutFrame;
    if (wanted != size()) {
        resize(wanted);  // lays out again through the next resize event
        return;
    }
    Text1->setGeometry(0, TwipsToPixels(1200), TwipsToPixels(width - 120),
                       TwipsToPixels(height - 1900));
    ProgressBar1->setGeometry(0, TwipsToPixels(height - 670), TwipsToPixels(width - 120),
                              TwipsToPixels(255));
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form1::Text1_Change() {
    // A composition shown and taken away again leaves the text as it was.
    if (Text1->InputMethodChangedNothing()) return;
    state_.Modified = true;
}

void Form1::Command1_Click() { commands_.New(); }
void Form1::Command2_Click() { commands_.Open(); }
void Form1::Command3_Click() { commands_.Save(); }

void Form1::Command4_Click() { Convert(); }
void Form1::Command5_Click() { ShowAbout(); }
void Form1::Command6_Click() { Exit(); }

// Execute runs the event loop, so the window or the box may be gone when it returns; the guarded
// pointers tell. A grown undo count shows that a result went in: a run refused for empty text
// leaves the count alone, and no place is recorded.
void Form1::Convert() {
    QPointer<Form1> self(this);
    QPointer<QPlainTextEdit> box(Text1);
    const int stepsBefore = Text1->document()->availableUndoSteps();
    ConversionRun run(state_, dialogs_, Text1, ProgressBar1, ConvertSliceBudget,
                      {[self] { return !self || self->ended_; }, BetweenConvertSlices});
    run.Execute();
    if (box && box->document()->availableUndoSteps() > stepsBefore)
        undoPlace_->Converted(stepsBefore, run.PlaceBefore(), run.PlaceAfter());
}

void Form1::ShowAbout() {
    if (state_.Converting) return;
    // about_ turns null when the dialog destroys itself, so a new one is made on demand.
    if (!about_) CreateAbout();
    state_.AboutOpen = true;
    about_->show();
    if (about_->cmdOK) about_->cmdOK->setFocus();
}

void Form1::Exit() {
    if (commands_.Exit()) EndProgram();
}

// Once the program has ended, a further close is accepted without asking about unsaved text again.
// A refusal from commands_.Exit keeps the window open.
void Form1::closeEvent(QCloseEvent* event) {
    if (ended_ || commands_.Exit()) {
        EndProgram();
        event->accept();
    } else {
        event->ignore();
    }
}

// ended_ is set first, so a close arriving while the window hides finds the work done. It also
// makes a running conversion give up at its next event pump.
void Form1::EndProgram() {
    if (ended_) return;
    ended_ = true;
    if (about_) {
        about_->hide();
        // Deleted later from the event loop, in case one of the dialog's own handlers is still
        // running.
        about_->deleteLater();
    }
    hide();
    emit ProgramEnded();
    QCoreApplication::exit(0);
}

void Form1::ReadDocumentText(const std::function<void(std::u16string_view)>& take) {
    ReadInPieces(
        Text1->document(), take,
        [](qsizetype) {
            // Painting and timers go on, but keys and clicks wait, so the user cannot edit the
            // text halfway through the reading. GoOn is the sole answer, so the pump never cuts
            // the reading short.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return Pump::GoOn;
        },
        TextPieces);
}

std::size_t Form1::DocumentLengthAtMost() const {
    // A cut between two paragraphs of one line counts as a character of the box.
    return static_cast<std::size_t>(std::max(0, Text1->document()->characterCount() - 1));
}

// The remembered conversion is dropped first, since its step counts refer to the old undo stack
// and could match a step of the new one by chance.
void Form1::SetDocumentText(const QString& text) {
    undoPlace_->Forget();
    PutTextInBox(Text1, text, TextPieces);
}

// Leaves the remembered conversion alone, unlike SetDocumentText.
void Form1::ShowSavedText(const QString& text) { ShowTextAsSaved(Text1, text); }

}  // namespace sorivant
