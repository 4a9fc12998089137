// A long text goes into the box in pieces, away from the view, and reads back
// exactly; a short one goes in as setPlainText puts it.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "Form1Fixture.h"
#include "ui/BoxText.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

// Checks that a long text put into the box piece by piece reads back unchanged, and that New, Open
// and Save do nothing while such work is under way. Small gives limits low enough for a short
// sample to take the piecewise path; the tests of Open and Save use the program's own sizes with
// texts of many thousand lines. The event loop runs during the work, so timers started beforehand
// act in the middle of it: they count passes, close the box or call the commands again.
PieceSizes Small() {
    PieceSizes sizes;
    sizes.piece = 8;
    sizes.groupFrom = 5;
    sizes.aside = 64;
    sizes.groupLength = 10;
    sizes.pumpEvery = std::chrono::milliseconds(0);
    return sizes;
}

QString LongText() {
    // The leading "a" puts each emoji's two units at an odd offset, so with pieces of eight units
    // the first cut, before unit 8, falls inside the pair at units 7 and 8. Empty lines and mixed
    // line ends follow.
    return QStringLiteral("a") + QStringLiteral("😀").repeated(30) +
           QStringLiteral("広島\n\n\nです😀\r\n").repeated(50) + QStringLiteral("\n");
}

// What the box reads back after setPlainText(text).
QString AsSetPlainTextReadsIt(const QString& text) {
    // The box normalises line ends, so \r\n reads back as \n. The tests therefore compare with
    // this and not with the raw text.
    QPlainTextEdit box;
    box.setPlainText(text);
    return box.toPlainText();
}

}  // namespace

class TestChunkedText : public QObject {
    Q_OBJECT

  private slots:
    void longTextReadsBackAsItWasPut();
    void eventLoopRunsWhileALongTextGoesIn();
    void boxClosedWhileALongTextGoesIn();
    void shortTextGoesInAsItStands();
    void typingIntoAGroupedTextKeepsItsLines();
    void openPutsALargeFileInTheBox();
    void commandsWaitWhileALargeFileOpens();
    void commandsWaitWhileALargeTextIsSaved();
};

void TestChunkedText::longTextReadsBackAsItWasPut() {
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("前の文"));
    // Watches only from here, so the change made by setPlainText above is not counted.
    QSignalSpy changes(&box, &QPlainTextEdit::textChanged);
    const QString text = LongText();
    PutTextInBox(&box, text, Small());
    QCOMPARE(box.toPlainText(), AsSetPlainTextReadsIt(text));
    QCOMPARE(changes.size(), 1);
    // The text has 4 x 50 + 1 = 201 line ends. Fewer blocks than that means several lines share
    // one block, which reading back must not reveal.
    QVERIFY(box.document()->blockCount() < text.count(u'\n'));
    QVERIFY(!box.document()->isUndoAvailable());
    QCOMPARE(box.textCursor().position(), 0);
    // A second long text replaces the first, whose document goes.
    QPointer<QTextDocument> first = box.document();
    PutTextInBox(&box, text + text, Small());
    QCOMPARE(box.toPlainText(), AsSetPlainTextReadsIt(text + text));
    // The box was given a new document, and the old one must be destroyed and not pile up with
    // each long text.
    QVERIFY(first.isNull());
}

void TestChunkedText::eventLoopRunsWhileALongTextGoesIn() {
    QPlainTextEdit box;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A timer with interval 0 fires on each pass of the event loop, so the ticks count how often
    // events were let through.
    timer.start(0);
    PutTextInBox(&box, LongText(), Small());
    QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
}

// The event loop runs while the text goes in, and the box may go meanwhile.
void TestChunkedText::boxClosedWhileALongTextGoesIn() {
    // Must be on the heap, because closing it deletes it.
    auto* box = new QPlainTextEdit;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    QPointer<QPlainTextEdit> alive(box);
    // Can only fire once events run, which first happens inside PutTextInBox. The box is thus gone
    // before that call returns, and the call must not touch it afterwards.
    QTimer::singleShot(0, box, [box] { box->close(); });
    PutTextInBox(box, LongText(), Small());
    QVERIFY(alive.isNull());
}

void TestChunkedText::shortTextGoesInAsItStands() {
    QPlainTextEdit box;
    const QString text = QStringLiteral("一\n二\n三");
    PutTextInBox(&box, text);
    QCOMPARE(box.toPlainText(), text);
    // With the default sizes a text this short is not grouped, so three lines make three blocks.
    QCOMPARE(box.document()->blockCount(), 3);
}

void TestChunkedText::typingIntoAGroupedTextKeepsItsLines() {
    Form1Fixture f;
    const QString text = AsSetPlainTextReadsIt(LongText());
    PutTextInBox(f.form->Text1, LongText(), Small());
    QTextCursor cursor(f.form->Text1->document());
    cursor.movePosition(QTextCursor::End);
    f.form->Text1->setTextCursor(cursor);
    f.Type(QStringLiteral("終わり\nじゃ"));
    QCOMPARE(f.form->Text1->toPlainText(), text + QStringLiteral("終わり\nじゃ"));
    f.form->Text1->undo();
    // One undo may take back only part of the typing, so only the text that was there before it is
    // compared.
    QVERIFY(f.form->Text1->toPlainText().startsWith(text));
}

void TestChunkedText::openPutsALargeFileInTheBox() {
    Form1Fixture f;
    QString text;
    for (int i = 0; i < 20000; ++i) text += QStringLiteral("%1 行目です。\n").arg(i);
    const QString path = f.Path(QStringLiteral("大きい.txt"));
    // The file gets \r\n line ends while the expected text keeps \n, so opening must convert them.
    QVERIFY(WriteBytes(path, Cp932Bytes(QString(text).replace(u'\n', QStringLiteral("\r\n")))));
    f.dialogs.openPaths = {path};
    f.form->Command2_Click();
    QCOMPARE(f.form->Text1->toPlainText(), text.chopped(1));  // the box holds no final line end
    QVERIFY(!f.state.Modified);
    QVERIFY(f.form->Text1->document()->blockCount() < 20000);
}

void TestChunkedText::commandsWaitWhileALargeFileOpens() {
    Form1Fixture f;
    QString text;
    for (int i = 0; i < 150000; ++i) text += QStringLiteral("%1 行目です。\n").arg(i);
    const QString path = f.Path(QStringLiteral("とても大きい.txt"));
    QVERIFY(WriteBytes(path, Cp932Bytes(text)));
    QVERIFY(QFileInfo(path).size() > 2 * 1024 * 1024);
    f.form->Text1->setPlainText(QStringLiteral("メモ"));
    f.dialogs.answers = {MsgResult::No};
    f.dialogs.openPaths = {path};
    // The event loop runs after every piece put in, however fast the build.
    f.form->TextPieces.pumpEvery = std::chrono::milliseconds(0);
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        // Events run while the file is read and put in; New and Save must not.
        if (++ticks == 1) {
            f.form->Command1_Click();
            f.form->Command3_Click();
        }
    });
    timer.start(0);
    f.form->Command2_Click();
    timer.stop();
    QVERIFY(ticks > 0);
    QCOMPARE(f.form->Text1->toPlainText(), text.chopped(1));
    QVERIFY(!f.state.Modified);
    QCOMPARE(f.dialogs.asked.size(), 1);  // only Open's own save question
    QVERIFY(!f.dialogs.exhausted);
}

void TestChunkedText::commandsWaitWhileALargeTextIsSaved() {
    Form1Fixture f;
    QString text;
    for (int i = 0; i < 60000; ++i) text += QStringLiteral("%1 行目です。\n").arg(i);
    text.chop(1);
    PutTextInBox(f.form->Text1, text);
    QVERIFY(f.state.Modified);
    const QString path = f.Path(QStringLiteral("保存.txt"));
    f.dialogs.savePaths = {path};
    // The event loop runs after every paragraph read, however fast the build.
    f.form->TextPieces.pumpEvery = std::chrono::milliseconds(0);
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        // Events run while the text is encoded and written; the commands must not.
        if (++ticks == 1) {
            f.form->Command1_Click();
            f.form->Command2_Click();
            f.form->Command3_Click();
        }
    });
    timer.start(0);
    f.form->Command3_Click();
    timer.stop();
    QVERIFY(ticks > 0);
    QCOMPARE(ReadBytes(path),
             Cp932Bytes(QString(text).replace(u'\n', QStringLiteral("\r\n"))) + "\r\n");
    QVERIFY(!f.state.Modified);
    QCOMPARE(f.dialogs.saveFilters.size(), 1);
    QVERIFY(f.dialogs.asked.isEmpty());
    QVERIFY(!f.dialogs.exhausted);
}

QTEST_MAIN(TestChunkedText)
#include "chunked_text_test.moc"
