// An input method's composition in the main window's text box, as the input
// method delivers it: preedit events, then a commit that may be empty.
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include "Form1Fixture.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

void Preedit(QWidget* box, const QString& text) {
    QInputMethodEvent event(text, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor,
                                                                static_cast<int>(text.size()), 1)});
    QCoreApplication::sendEvent(box, &event);
}

void Commit(QWidget* box, const QString& text, int replaceFrom = 0, int replaceLength = 0) {
    QInputMethodEvent event;
    event.setCommitString(text, replaceFrom, replaceLength);
    QCoreApplication::sendEvent(box, &event);
}

}  // namespace

class TestInputMethod : public QObject {
    Q_OBJECT

  private slots:
    void compositionThatChangesNothingLeavesModified_data();
    void compositionThatChangesNothingLeavesModified();
    void committedTextIsAChange();
    void reconvertingASelectionToItselfIsNoChange();
};

void TestInputMethod::compositionThatChangesNothingLeavesModified_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("modified");
    QTest::newRow("new empty text") << QString() << false;
    QTest::newRow("saved text") << QStringLiteral("広島\nです") << false;
    QTest::newRow("unsaved text") << QStringLiteral("広島") << true;
}

void TestInputMethod::compositionThatChangesNothingLeavesModified() {
    QFETCH(QString, before);
    QFETCH(bool, modified);
    Form1Fixture f;
    f.form->Text1->setPlainText(before);
    f.form->Text1->moveCursor(QTextCursor::End);
    f.state.Modified = modified;
    // "ka" typed: the uncommitted か shows, grows to かな, then Esc takes it away.
    for (const QString& shown :
         {QStringLiteral("k"), QStringLiteral("か"), QStringLiteral("かな")}) {
        Preedit(f.form->Text1, shown);
        QCOMPARE(f.state.Modified, modified);
    }
    Commit(f.form->Text1, QString());
    QCOMPARE(f.state.Modified, modified);
    QCOMPARE(f.form->Text1->toPlainText(), before);
    // Exit asks the save question only of a text that was unsaved before.
    f.dialogs.answers = {MsgResult::Cancel};
    f.form->Command6_Click();
    QCOMPARE(f.dialogs.asked.size(), modified ? 1 : 0);
}

void TestInputMethod::committedTextIsAChange() {
    Form1Fixture f;
    Preedit(f.form->Text1, QStringLiteral("か"));
    QVERIFY(!f.state.Modified);
    Commit(f.form->Text1, QStringLiteral("か"));
    QVERIFY(f.state.Modified);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("か"));
}

void TestInputMethod::reconvertingASelectionToItselfIsNoChange() {
    Form1Fixture f;
    f.form->Text1->setPlainText(QStringLiteral("広島です"));
    f.state.Modified = false;
    // The input method takes 広島 back into a composition, then commits it
    // unchanged, or as other kanji.
    QTextCursor cursor = f.form->Text1->textCursor();
    cursor.setPosition(2);
    f.form->Text1->setTextCursor(cursor);
    Commit(f.form->Text1, QStringLiteral("広島"), -2, 2);
    QVERIFY(!f.state.Modified);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("広島です"));
    Commit(f.form->Text1, QStringLiteral("廣島"), -2, 2);
    QVERIFY(f.state.Modified);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("廣島です"));
}

QTEST_MAIN(TestInputMethod)
#include "input_method_test.moc"
