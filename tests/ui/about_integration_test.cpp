// The About dialog inside the running program: Info, the dictionary it picks
// and what conversions then use, hover focus while it is open, and reloads
// in the middle of a conversion.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "AboutTestFiles.h"
#include "core/codecs/Cp932.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "lib/DictionaryFiles.h"
#include "tests/support/FakeDialogs.h"
#include "ui/BoxText.h"
#include "ui/Form1.h"
#include "ui/frmAbout.h"

using namespace sorivant;
using namespace std::chrono_literals;

namespace {

using test::kBroken;
using test::kDefault;
using test::kOther;
using test::WriteDic;

// Clicks a real row, so the list's own handlers run as they would for a user. The list must
// already be enabled, hence the click on Check1 in the callers. By default a failed check here
// returns from this helper only; the calling test runs on, already marked as failed.
void UserSelects(QListWidget* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not
    // to the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    QVERIFY(found.first()->isSelected());
}

QStringList Listed(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
    return names;
}

// The pointer passing over a control, as the window system reports it.
void PointerOver(QWidget* widget) {
    const QPointF at = QPointF(widget->rect().center());
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent() delivers before it returns, so a test can compare the focus on its very next
    // line. The real cursor is not moved.
    QApplication::sendEvent(widget, &move);
}

}  // namespace

// Runs the dialog through a real Form1 on a temporary folder of small dictionaries. state_ is
// shared: the form and the dialog change it, and the tests read AboutOpen, DicFileName and Dic
// from it. What is in force is judged by results, because the dictionaries turn です into different
// words.
class TestAboutIntegration : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startUpListsTheApplicationFolder();
    void infoShowsTheDialogWithOkFocused();
    void pickAnotherDictionaryThenTheDefaultAgain();
    void brokenDictionaryKeepsTheDialogAndTheOldDictionary();
    void damagedDictionaryLoadsAndNamesItsLines();
    void hoverFocusStaysOffWhileTheDialogIsOpen();
    void infoDuringAConversionDoesNothing();
    void reloadDuringAConversionChangesOnlyTheNextOne();
    void closeControlThenInfoCreatesItAfresh();
    void freshDialogShowsTheDictionaryInForce();
    void listIsReadAgainEachTimeItIsShown();
    void opensOverTheMainWindow();

  private:
    QString Convert(const QString& text);
    frmAbout* Info();

    std::unique_ptr<QTemporaryDir> dir_;
    Module1 state_;
    std::unique_ptr<test::FakeDialogs> dialogs_;
    // Declared last, so it is destroyed before the state and the dialogs it was given.
    std::unique_ptr<Form1> form_;
};

void TestAboutIntegration::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The default and the other dictionary differ in what they make of です, so one converted word
    // tells which is in force: じゃ or じゃけぇ.
    WriteDic(dir_->path(), kDefault, {QStringLiteral("です,じゃ")});
    WriteDic(dir_->path(), kOther, {QStringLiteral("です,じゃけぇ")});
    WriteDic(dir_->path(), kBroken, {QStringLiteral("です,じゃ"), QStringLiteral("カンマなし")});

    // Reset before the form is built on it, so no name, flag or dictionary carries over from the
    // test before.
    state_ = Module1{};
    state_.AppFolder = std::filesystem::path(dir_->path().toStdU16String());
    dialogs_ = std::make_unique<test::FakeDialogs>();
    form_ = std::make_unique<Form1>(state_, *dialogs_);
    // Needs AppFolder set and the files written. It leaves the default dictionary in force and the
    // dialog created but hidden.
    QVERIFY(form_->Form_Load());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestAboutIntegration::cleanup() {
    // The form goes first and takes its child dialog with it, before the folder they read from is
    // removed. dialogs_ stays until the next init() replaces it.
    form_.reset();
    dir_.reset();
}

// Input and result share Text1: the converted text replaces what was put in. Events are pumped
// while the click runs, so a timer set beforehand can fire in the middle of the conversion.
QString TestAboutIntegration::Convert(const QString& text) {
    form_->Text1->setPlainText(text);
    form_->Command4->click();  // returns when the conversion is over
    return TextOf(form_->Text1);
}

frmAbout* TestAboutIntegration::Info() {
    form_->Command5->click();
    // Read after the click, since Info may just have created a new dialog in place of one that was
    // closed.
    frmAbout* about = form_->About();
    // Row clicks and position checks need a window that is really on screen. The result is
    // dropped, so tests check visibility themselves.
    if (about) (void)QTest::qWaitForWindowExposed(about);
    return about;
}

void TestAboutIntegration::startUpListsTheApplicationFolder() {
    frmAbout* about = form_->About();
    QVERIFY(about);
    QVERIFY(!about->isVisible());
    QCOMPARE(about->parentWidget(), form_.get());
    QVERIFY(Listed(about->File1).contains(kDefault));
    QVERIFY(Listed(about->File1).contains(kOther));
    // Exactly the three files written by init(), with nothing else picked up.
    QCOMPARE(Listed(about->File1).size(), 3);
    QVERIFY(!about->Check1->isChecked());
    QVERIFY(!about->File1->isEnabled());
    QVERIFY(!state_.AboutOpen);
}

void TestAboutIntegration::infoShowsTheDialogWithOkFocused() {
    frmAbout* about = Info();
    QVERIFY(about->isVisible());
    QVERIFY(state_.AboutOpen);
    // focusWidget() of a window names the child that holds its focus even when the window is not
    // the active one, so no activation is needed.
    QCOMPARE(about->focusWidget(), about->cmdOK);
    // Modeless: the main window still takes input.
    QVERIFY(!about->isModal());
    QVERIFY(form_->Command1->isEnabled());
}

void TestAboutIntegration::pickAnotherDictionaryThenTheDefaultAgain() {
    frmAbout* about = Info();
    about->Check1->click();
    UserSelects(about->File1, kOther);
    about->cmdOK->click();
    QVERIFY(!about->isVisible());
    QVERIFY(!state_.AboutOpen);
    // Only です is replaced; そう and the full stop pass through unchanged.
    QCOMPARE(Convert(QStringLiteral("そうです。")), QStringLiteral("そうじゃけぇ。"));

    about = Info();
    QVERIFY(about->Check1->isChecked());  // kept from last time
    // The box was still checked, so this click clears it, and confirming then means going back to
    // the default.
    about->Check1->click();
    QTest::keyClick(about, Qt::Key_Return);  // confirms like OK
    QVERIFY(!about->isVisible());
    QCOMPARE(ToQString(state_.DicFileName), kDefault);
    QCOMPARE(Convert(QStringLiteral("そうです。")), QStringLiteral("そうじゃ。"));
    QVERIFY(dialogs_->asked.isEmpty());
}

void TestAboutIntegration::brokenDictionaryKeepsTheDialogAndTheOldDictionary() {
    frmAbout* about = Info();
    about->Check1->click();
    UserSelects(about->File1, kBroken);
    about->cmdOK->click();

    QCOMPARE(dialogs_->asked.size(), 1);
    QString expected;  // the core's own account of file, line and reason
    try {
        // Loads the same file directly, so the message expected in the box is the loader's own
        // text and not a copy kept in the test.
        LoadDictionary(state_.AppFolder, ToU16(kBroken));
    } catch (const DictionaryError& error) {
        QCOMPARE(error.line(), std::size_t{2});
        expected = QString::fromUtf8(error.what());
    }
    const QString prompt = dialogs_->asked.first().prompt;
    // The check for an empty text matters: had the load not thrown, expected would be empty, and
    // contains() is true for an empty string.
    QVERIFY2(!expected.isEmpty() && prompt.contains(expected), qPrintable(prompt));
    QVERIFY(prompt.contains(kBroken));
    QVERIFY(about->isVisible());
    QVERIFY(state_.AboutOpen);
    // Converted while the dialog is still open: the failed load left the default in force.
    QCOMPARE(Convert(QStringLiteral("です")), QStringLiteral("じゃ"));

    // Hover focus stays off until the dialog goes, here by its close control.
    form_->Command2->setFocus();
    // With the flag up this move must not pull the focus from Command2 to Text1; the same move
    // after the close must.
    PointerOver(form_->Text1->viewport());
    QCOMPARE(form_->focusWidget(), form_->Command2);
    QVERIFY(about->close());
    QVERIFY(!state_.AboutOpen);
    PointerOver(form_->Text1->viewport());
    QCOMPARE(form_->focusWidget(), form_->Text1);
}

void TestAboutIntegration::damagedDictionaryLoadsAndNamesItsLines() {
    const QString damaged = QStringLiteral("傷.dic");
    QFile file(QDir(dir_->path()).filePath(damaged));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as raw bytes, because WriteDic takes text and could not carry a byte that does not
    // decode.
    file.write(QByteArray("\x82\xC5\x82\xB7,\xFD\r\n"));  // です,<undecodable>
    file.close();
    frmAbout* about = Info();
    about->SetListFolder(dir_->path());
    about->Check1->click();
    UserSelects(about->File1, damaged);
    about->cmdOK->click();
    // Unlike a row without a comma, an undecodable byte does not stop the load: the dialog hides
    // as after any good OK, and a single message names the file and line.
    QVERIFY(!about->isVisible());
    QCOMPARE(dialogs_->asked.size(), 1);
    const QString prompt = dialogs_->asked.first().prompt;
    QVERIFY2(prompt.contains(damaged) && prompt.contains(QStringLiteral("1 行目")),
             qPrintable(prompt));
    // The bad byte became U+FFFD in the replacement text, so converting です yields that character.
    QCOMPARE(Convert(QStringLiteral("です")), QStringLiteral("\uFFFD"));
}

void TestAboutIntegration::hoverFocusStaysOffWhileTheDialogIsOpen() {
    form_->Command1->setFocus();
    frmAbout* about = Info();
    for (QWidget* over :
         {static_cast<QWidget*>(form_->Command3), static_cast<QWidget*>(form_->Command6),
          form_->Text1->viewport(), static_cast<QWidget*>(form_.get())}) {
        // Two buttons, the text area and the bare form are tried in turn. None may take the focus
        // from Command1, nor disturb the dialog's own focus on cmdOK.
        PointerOver(over);
        QCOMPARE(form_->focusWidget(), form_->Command1);
        QCOMPARE(about->focusWidget(), about->cmdOK);
    }
    // The same move with the flag down does move it: the flag is what holds it.
    state_.AboutOpen = false;
    PointerOver(form_->Command3);
    QCOMPARE(form_->focusWidget(), form_->Command3);
    // Puts focus and flag back as they were, so the OK below closes a dialog that counts as open.
    form_->Command1->setFocus();
    state_.AboutOpen = true;

    about->cmdOK->click();
    PointerOver(form_->Command6);
    QCOMPARE(form_->focusWidget(), form_->Command6);
    PointerOver(form_->Text1->viewport());
    QCOMPARE(form_->focusWidget(), form_->Text1);
}

void TestAboutIntegration::infoDuringAConversionDoesNothing() {
    form_->ConvertSliceBudget = 0ms;  // one short slice between pumps
    // Each starts at the opposite of what is expected, so the test fails if the timer never fires.
    bool sawConverting = false, shownDuring = true, openDuring = true;
    // Nothing returns to the event loop before Convert() starts, so this runs at the first pump
    // inside the conversion.
    QTimer::singleShot(0, form_.get(), [&] {
        sawConverting = state_.Converting;
        form_->Command5->click();
        shownDuring = form_->About()->isVisible();
        openDuring = state_.AboutOpen;
    });
    // Long enough for several slices at a zero budget, which gives the timer its pump. The
    // converted text is not needed here.
    Convert(QStringLiteral("です").repeated(10000));
    QVERIFY(sawConverting);
    QVERIFY(!shownDuring);
    QVERIFY(!openDuring);
    // The click was ignored, not kept for later: the dialog is still hidden once the conversion is
    // over.
    QVERIFY(!form_->About()->isVisible());

    Info();  // and afterwards it works again
    QVERIFY(form_->About()->isVisible());
}

void TestAboutIntegration::reloadDuringAConversionChangesOnlyTheNextOne() {
    frmAbout* about = Info();  // open before the conversion begins
    about->Check1->click();
    // Chosen but not confirmed; OK is clicked from the timer, when the conversion is already
    // running.
    UserSelects(about->File1, kOther);

    form_->ConvertSliceBudget = 0ms;
    bool sawConverting = false, reloaded = false;
    int slicesAfterReload = 0;
    // Counts only slices after the reload, which proves that the conversion still had work to do
    // once the new dictionary was in force.
    form_->BetweenConvertSlices = [&] {
        if (reloaded) ++slicesAfterReload;
    };
    QTimer::singleShot(0, about, [&] {
        sawConverting = state_.Converting;
        about->cmdOK->click();
        // OK lowers the flag only when the load succeeds, so this also tells that the new
        // dictionary was taken.
        reloaded = !state_.AboutOpen;
    });
    const QString text = QStringLiteral("です").repeated(10000);
    // The whole text comes out as じゃ, including the slices converted after the reload: a running
    // conversion keeps the dictionary it began with.
    QCOMPARE(Convert(text), QStringLiteral("じゃ").repeated(10000));
    QVERIFY(sawConverting);
    QVERIFY(reloaded);
    QVERIFY(slicesAfterReload > 0);
    QVERIFY(!about->isVisible());

    // The hook refers to locals of this test, so it is removed before they go out of scope.
    form_->BetweenConvertSlices = nullptr;
    QCOMPARE(Convert(QStringLiteral("です")), QStringLiteral("じゃけぇ"));
}

void TestAboutIntegration::closeControlThenInfoCreatesItAfresh() {
    QPointer<frmAbout> first = Info();
    first->Check1->click();
    UserSelects(first->File1, kOther);
    QVERIFY(first->close());
    // Closing only posts the deletion. Sending it here destroys the dialog now, and the QPointer
    // turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(!state_.AboutOpen);
    QCOMPARE(ToQString(state_.DicFileName), kOther);  // chosen, never applied
    QCOMPARE(Convert(QStringLiteral("です")), QStringLiteral("じゃ"));

    // Written while no dialog exists, so finding it later shows that the new dialog read the
    // folder itself.
    WriteDic(dir_->path(), QStringLiteral("新しい.dic"), {QStringLiteral("です,じゃのう")});
    frmAbout* fresh = Info();
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QVERIFY(state_.AboutOpen);
    QVERIFY(!fresh->Check1->isChecked());
    QVERIFY(!fresh->File1->isEnabled());
    QVERIFY(Listed(fresh->File1).contains(QStringLiteral("新しい.dic")));
    QCOMPARE(fresh->focusWidget(), fresh->cmdOK);

    // The choice never confirmed is gone: the fresh dialog names the default in force.
    QCOMPARE(ToQString(state_.DicFileName), kDefault);
    // Held to compare the pointer: the same object afterwards means no load took place, not even
    // one with equal contents.
    const DictionaryPtr before = state_.Dic;
    fresh->cmdOK->click();
    QCOMPARE(state_.Dic, before);  // nothing loaded
    QCOMPARE(ToQString(state_.DicFileName), kDefault);
    QCOMPARE(Convert(QStringLiteral("です")), QStringLiteral("じゃ"));
}

// Another dictionary in force, the dialog closed by its close control and
// created afresh: it shows that dictionary, and OK keeps it.
void TestAboutIntegration::freshDialogShowsTheDictionaryInForce() {
    QPointer<frmAbout> first = Info();
    first->Check1->click();
    UserSelects(first->File1, kOther);
    first->cmdOK->click();
    QCOMPARE(Convert(QStringLiteral("です")), QStringLiteral("じゃけぇ"));
    // Shows the same dialog again, and closing it changes nothing: the other dictionary was
    // already applied by OK.
    first = Info();
    QVERIFY(first->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());

    frmAbout* fresh = Info();
    // Nobody clicked in this dialog: the checked box, the enabled list and the selected row come
    // from the dictionary in force.
    QVERIFY(fresh->Check1->isChecked());
    QVERIFY(fresh->File1->isEnabled());
    QCOMPARE(fresh->File1->selectedItems().size(), 1);
    QCOMPARE(fresh->File1->selectedItems().first()->text(), kOther);
    fresh->cmdOK->click();
    QVERIFY(!fresh->isVisible());
    QCOMPARE(ToQString(state_.DicFileName), kOther);
    QCOMPARE(Convert(QStringLiteral("です")), QStringLiteral("じゃけぇ"));
    QVERIFY(dialogs_->asked.isEmpty());
}

void TestAboutIntegration::listIsReadAgainEachTimeItIsShown() {
    frmAbout* about = Info();
    about->Check1->click();
    UserSelects(about->File1, kOther);
    about->cmdOK->click();

    WriteDic(dir_->path(), QStringLiteral("新しい.dic"), {QStringLiteral("です,じゃのう")});
    // One file added and one removed while the dialog is hidden, so the refill must both gain and
    // lose a row and still keep the selection.
    QVERIFY(QFile::remove(QDir(dir_->path()).filePath(kBroken)));
    about = Info();
    QVERIFY(Listed(about->File1).contains(QStringLiteral("新しい.dic")));
    QVERIFY(!Listed(about->File1).contains(kBroken));
    QCOMPARE(about->File1->selectedItems().size(), 1);
    QCOMPARE(about->File1->selectedItems().first()->text(), kOther);
    QCOMPARE(ToQString(state_.DicFileName), kOther);  // refilling is not a choice

    UserSelects(about->File1, QStringLiteral("新しい.dic"));
    about->cmdOK->click();
    QCOMPARE(Convert(QStringLiteral("です")), QStringLiteral("じゃのう"));
}

void TestAboutIntegration::opensOverTheMainWindow() {
    form_->move(300, 200);
    // Lets the window system carry out the move before the dialog takes its position from the
    // form.
    QCoreApplication::processEvents();
    frmAbout* about = Info();
    const QPoint mainCentre = form_->frameGeometry().center();
    const QPoint aboutCentre = about->frameGeometry().center();
    // Within the rounding of odd sizes and the frame.
    QVERIFY2((mainCentre - aboutCentre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("main %1,%2 about %3,%4")
                            .arg(mainCentre.x())
                            .arg(mainCentre.y())
                            .arg(aboutCentre.x())
                            .arg(aboutCentre.y())));
    // Hides the dialog without destroying it, so the next Info has to work out the position again
    // and not reuse the old one.
    about->cmdOK->click();

    // And again where the main window has gone since.
    form_->move(40, 60);
    QCoreApplication::processEvents();
    about = Info();
    QVERIFY((form_->frameGeometry().center() - about->frameGeometry().center()).manhattanLength() <=
            4);
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(TestAboutIntegration)
#include "about_integration_test.moc"
