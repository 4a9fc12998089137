// The main window's keyboard through real key events: a shortcut for each
// command wherever the focus is, Enter on a focused button, and undo and redo
// of typing while a button has the focus.
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Form1Fixture.h"
#include "ui/frmAbout.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

// The pointer resting on a control: hover focus gives it the keyboard.
void PointerOver(QWidget* widget) {
    // The event needs the point twice, in the widget's own coordinates and in those of the screen.
    const QPointF at = QPointF(widget->rect().center());
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move before it returns and leaves the real pointer alone, so a test
    // can look at the focus on the next line. For the text box the target has to be its viewport,
    // which is the widget that receives mouse events in a scroll area.
    QApplication::sendEvent(widget, &move);
}

// The fixture with its window shown and active. Without an active window
// QApplication::focusWidget() is null and Press has nowhere to send a key.
struct Shown : Form1Fixture {
    Shown() {
        form->show();
        form->activateWindow();
        // A QVERIFY here would leave only the constructor and the test would run on, so the
        // outcome is kept in ok. Each test checks it before its first key.
        ok = QTest::qWaitForWindowActive(form.get());
    }
    // A key as the user presses it, to whatever has the focus.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The target is looked up at each press. A key therefore follows whatever the last command
        // or PointerOver did to the focus.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
    }
    bool ok = false;
};

enum class Focus { Text, Button };

}  // namespace

// Lets Focus be a column type for addColumn and QFETCH. The macro specializes a Qt template and so
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Focus)

class TestDesktopKeys : public QObject {
    Q_OBJECT

  private slots:
    void tooltipsNameTheKeys();
    void newOpenSaveByKeys_data();
    void newOpenSaveByKeys();
    void convertByKeys_data();
    void convertByKeys();
    void infoAndExitByKeys();
    void enterPressesTheFocusedButton();
    void undoAndRedoReachTheTextFromAButton_data();
    void undoAndRedoReachTheTextFromAButton();
    void openThenCtrlSOverTheSameFileWritesTheSameBytes();
};

void TestDesktopKeys::tooltipsNameTheKeys() {
    Form1Fixture f;
    // The texts are compared whole, so a changed shortcut needs its tooltip changed here too.
    QCOMPARE(f.form->Command1->toolTip(), QStringLiteral("新規 (Ctrl+N)"));
    QCOMPARE(f.form->Command2->toolTip(), QStringLiteral("開く (Ctrl+O)"));
    QCOMPARE(f.form->Command3->toolTip(), QStringLiteral("保存 (Ctrl+S)"));
    QCOMPARE(f.form->Command4->toolTip(), QStringLiteral("変換 (F5, Ctrl+Enter)"));
    QCOMPARE(f.form->Command5->toolTip(), QStringLiteral("情報 (F1)"));
    QCOMPARE(f.form->Command6->toolTip(), QStringLiteral("終了 (Ctrl+Q)"));
}

void TestDesktopKeys::newOpenSaveByKeys_data() {
    QTest::addColumn<Focus>("focus");
    QTest::newRow("focus in the text") << Focus::Text;
    QTest::newRow("focus on a button") << Focus::Button;
}

void TestDesktopKeys::newOpenSaveByKeys() {
    QFETCH(Focus, focus);
    Shown f;
    QVERIFY(f.ok);
    // Called again before each key, because the command before it may have moved the focus and
    // each shortcut has to start from the place the row names.
    const auto focusNow = [&] {
        if (focus == Focus::Button)
            PointerOver(f.form->Command5);
        else
            PointerOver(f.form->Text1->viewport());
    };
    // The order of the three commands matters. Saving first leaves nothing unsaved for Open to ask
    // about, and a freshly opened file leaves nothing for New, so no question may appear in the
    // whole test.
    f.Type(QStringLiteral("書いた文"));
    const QString saved = f.Path(QStringLiteral("saved.txt"));
    f.dialogs.savePaths = {saved};
    focusNow();
    f.Press(Qt::Key_S, Qt::ControlModifier);
    // The typed text has no line break. Saving a new text ends its last line with CR LF.
    QCOMPARE(ReadBytes(saved), Cp932Bytes(QStringLiteral("書いた文\r\n")));

    const QString other = f.Path(QStringLiteral("other.txt"));
    QVERIFY(WriteBytes(other, Cp932Bytes(QStringLiteral("別の文"))));
    f.dialogs.openPaths = {other};
    focusNow();
    f.Press(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("別の文"));

    focusNow();
    f.Press(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.form->Text1->toPlainText(), QString());
    QVERIFY(f.dialogs.asked.isEmpty());
    QVERIFY(!f.dialogs.exhausted);
}

void TestDesktopKeys::convertByKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<Focus>("focus");
    QTest::newRow("F5 in the text") << int(Qt::Key_F5) << int(Qt::NoModifier) << Focus::Text;
    QTest::newRow("F5 on a button") << int(Qt::Key_F5) << int(Qt::NoModifier) << Focus::Button;
    QTest::newRow("Ctrl+Return in the text")
        << int(Qt::Key_Return) << int(Qt::ControlModifier) << Focus::Text;
    // The keypad's Enter is a key code of its own, Key_Enter and not Key_Return, and carries the
    // keypad modifier as well. A shortcut bound to Ctrl+Return alone would miss it.
    QTest::newRow("Ctrl+Enter on the keypad")
        << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier) << Focus::Text;
    QTest::newRow("Ctrl+Return on a button")
        << int(Qt::Key_Return) << int(Qt::ControlModifier) << Focus::Button;
}

void TestDesktopKeys::convertByKeys() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(Focus, focus);
    Shown f;
    QVERIFY(f.ok);
    f.Type(QStringLiteral("来てください"));
    // New is the button used here because pressing it by mistake would show: the typed text is
    // unsaved, so New would put up the save question.
    PointerOver(focus == Focus::Button ? static_cast<QWidget*>(f.form->Command1)
                                       : f.form->Text1->viewport());
    f.Press(key, Qt::KeyboardModifiers(mods));
    // Converted, and no line break typed into the text.
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("来てつかぁさい"));
    QVERIFY(f.dialogs.asked.isEmpty());  // the New button under the pointer was not pressed
}

void TestDesktopKeys::infoAndExitByKeys() {
    Shown f;
    QVERIFY(f.ok);
    f.Press(Qt::Key_F1);
    QVERIFY(f.form->About()->isVisible());
    QVERIFY(f.state.AboutOpen);
    // The dialog has to be closed and the main window active again before the next key, since
    // Press sends keys to the focused widget, which could still be one in the dialog.
    f.form->About()->cmdOK->click();
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    f.Type(QStringLiteral("書きかけ"));
    f.dialogs.answers = {MsgResult::Cancel};
    f.Press(Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(f.dialogs.asked.size(), 1);  // the save question, as Exit asks it
    QVERIFY(!f.form->HasEnded());
    // Cancel left the text unsaved, so the second Ctrl+Q asks again and needs an answer of its
    // own.
    f.dialogs.answers = {MsgResult::No};
    f.Press(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(f.form->HasEnded());
}

void TestDesktopKeys::enterPressesTheFocusedButton() {
    Shown f;
    QVERIFY(f.ok);
    f.Type(QStringLiteral("来てください"));
    PointerOver(f.form->Command4);
    // Makes sure the hover really moved the focus. With the focus still in the text, Return would
    // type a line break instead of pressing the button.
    QCOMPARE(QApplication::focusWidget(), f.form->Command4);
    f.Press(Qt::Key_Return);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("来てつかぁさい"));

    PointerOver(f.form->Command5);
    f.Press(Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(f.form->About()->isVisible());
}

void TestDesktopKeys::undoAndRedoReachTheTextFromAButton_data() {
    QTest::addColumn<int>("redoKey");
    QTest::addColumn<int>("redoMods");
    // Both combinations are in common use for redo, and which of them is the standard one depends
    // on the platform.
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
}

void TestDesktopKeys::undoAndRedoReachTheTextFromAButton() {
    QFETCH(int, redoKey);
    QFETCH(int, redoMods);
    Shown f;
    QVERIFY(f.ok);
    f.Type(QStringLiteral("一"));
    // Forgets the typing of "一", so that the undo below has only the " x" step to take back and
    // stops at "一".
    f.form->Text1->document()->clearUndoRedoStacks();
    f.form->Text1->moveCursor(QTextCursor::End);
    // Qt joins characters typed in a row into one undo step, so a single Ctrl+Z removes both the
    // space and the x.
    QTest::keyClicks(f.form->Text1, QStringLiteral(" x"));
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("一 x"));

    PointerOver(f.form->Command4);
    QCOMPARE(QApplication::focusWidget(), f.form->Command4);
    // A button has no undo of its own, so the key has to be passed on to the text box while the
    // focus stays on the button.
    f.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("一"));
    QCOMPARE(QApplication::focusWidget(), f.form->Command4);  // and no conversion ran
    f.Press(redoKey, Qt::KeyboardModifiers(redoMods));
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("一 x"));

    // In the text box itself the same keys work as ever.
    PointerOver(f.form->Text1->viewport());
    f.Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("一"));
    f.Press(redoKey, Qt::KeyboardModifiers(redoMods));
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("一 x"));
}

void TestDesktopKeys::openThenCtrlSOverTheSameFileWritesTheSameBytes() {
    Shown f;
    QVERIFY(f.ok);
    const QString path = f.Path(QStringLiteral("日記.txt"));
    // UTF-8 with plain LF differs in both encoding and line ends from what a new text is saved as.
    // Equal bytes at the end show that the opened file's format was kept.
    const QByteArray bytes = QStringLiteral("今日は暑いです。\n明日も暑いです。\n").toUtf8();
    QVERIFY(WriteBytes(path, bytes));
    f.dialogs.openPaths = {path};
    f.Press(Qt::Key_O, Qt::ControlModifier);
    // The final line break is not shown in the box. The save below still has to write it back.
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("今日は暑いです。\n明日も暑いです。"));
    f.form->Text1->moveCursor(QTextCursor::End);
    // Space and Backspace leave the text as it was but mark it changed. Without the mark Save
    // would do nothing, show no dialog, and the byte check would pass on the untouched file.
    QTest::keyClick(f.form->Text1, Qt::Key_Space);
    QTest::keyClick(f.form->Text1, Qt::Key_Backspace);
    f.dialogs.savePaths = {path};
    f.Press(Qt::Key_S, Qt::ControlModifier);
    // The save dialog has to propose the file that was opened.
    QCOMPARE(f.dialogs.saveSuggestions, QStringList{path});
    QCOMPARE(ReadBytes(path), bytes);
    QVERIFY(!f.state.Modified);
}

QTEST_MAIN(TestDesktopKeys)
#include "desktop_keys_test.moc"
