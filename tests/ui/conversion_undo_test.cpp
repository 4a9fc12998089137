// Convert as one edit of the user's own document: one undo brings the text
// back, redo applies it again, the view keeps its place, and putting the
// result in piece by piece neither loses a character nor leaves a half edit.
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <algorithm>
#include <new>

#include "Form1Fixture.h"
#include "core/engine/ConversionEngine.h"
#include "ui/ConversionRun.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

QString Expected(const Module1& state, const QString& text) {
    return ToQString(ConvertText(state.Dic, ToU16(text)));
}

// Pieces of eight units: after the leading "a", every cut falls inside a pair.
QString PairsAndLines() {
    return QStringLiteral("a") + QStringLiteral("😀").repeated(60) +
           QStringLiteral("ですね\n\n来てください😀\n").repeated(40);
}

PutResultSeams SmallPieces(std::function<void()> betweenPieces = {}) {
    PutResultSeams seams;
    seams.pieces.piece = 8;
    seams.pieces.groupFrom = 5;
    seams.pieces.groupLength = 10;
    seams.BetweenPieces = std::move(betweenPieces);
    return seams;
}

void Run(Form1Fixture& f, PutResultSeams seams, std::function<void()> betweenSlices = {}) {
    ConversionRun run(f.state, f.dialogs, f.form->Text1, f.form->ProgressBar1,
                      std::chrono::milliseconds(0), {nullptr, std::move(betweenSlices)},
                      std::move(seams));
    run.Execute();
}

}  // namespace

class TestConversionUndo : public QObject {
    Q_OBJECT

  private slots:
    void undoBringsBackTheTextInOneStepAndRedoAppliesItAgain();
    void piecesThatCutPairsPutTheWholeResultIn();
    void viewKeepsItsPlace();
    void undoAndRedoOfAConversionKeepThePlace();
    void progressCoversPuttingTheResultIn();
    void failureWhilePuttingTheResultInBringsTheTextBack();
};

void TestConversionUndo::undoBringsBackTheTextInOneStepAndRedoAppliesItAgain() {
    Form1Fixture f;
    QPlainTextEdit* box = f.form->Text1;
    f.Type(QStringLiteral("暑いですね"));
    f.form->Command4_Click();
    QCOMPARE(box->toPlainText(), QStringLiteral("暑いじゃのう"));
    f.Type(QStringLiteral("。"));
    box->undo();  // the typing after the conversion
    QCOMPARE(box->toPlainText(), QStringLiteral("暑いじゃのう"));
    box->undo();  // the conversion, waiting message and all, in one step
    QCOMPARE(box->toPlainText(), QStringLiteral("暑いですね"));
    box->redo();
    QCOMPARE(box->toPlainText(), QStringLiteral("暑いじゃのう"));
    box->undo();
    box->undo();  // the typing before it
    QVERIFY2(box->toPlainText() != QStringLiteral("暑いですね") &&
                 QStringLiteral("暑いですね").startsWith(box->toPlainText()),
             qPrintable(box->toPlainText()));
    QVERIFY(!box->isReadOnly());
}

void TestConversionUndo::piecesThatCutPairsPutTheWholeResultIn() {
    Form1Fixture f;
    const QString input = PairsAndLines();
    f.form->Text1->setPlainText(input);
    int pieces = 0;
    Run(f, SmallPieces([&] { ++pieces; }));
    QVERIFY2(pieces > 50, "the result went in in too few pieces to cut pairs");
    QCOMPARE(f.form->Text1->toPlainText(), Expected(f.state, input));
    // Lines are grouped into fewer paragraphs, yet read back as they were.
    QVERIFY(f.form->Text1->document()->blockCount() < input.count(u'\n'));
    f.form->Text1->undo();
    QCOMPARE(f.form->Text1->toPlainText(), input);
    f.form->Text1->redo();
    QCOMPARE(f.form->Text1->toPlainText(), Expected(f.state, input));
}

void TestConversionUndo::viewKeepsItsPlace() {
    Form1Fixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QPlainTextEdit* box = f.form->Text1;
    box->setPlainText(QStringLiteral("暑いですね。\n").repeated(3000));
    QTextCursor cursor(box->document()->findBlockByNumber(1500));
    box->setTextCursor(cursor);
    box->centerCursor();
    const int scroll = box->verticalScrollBar()->value();
    const int position = box->textCursor().position();
    QVERIFY(scroll > 0);
    f.form->Command4_Click();
    QCOMPARE(box->toPlainText(), QStringLiteral("暑いじゃのう。\n").repeated(3000));
    // The same line's start in the converted text, and the same lines in view.
    QCOMPARE(position, 1500 * 7);
    QCOMPARE(box->textCursor().position(), 1500 * 8);
    QCOMPARE(box->verticalScrollBar()->value(), scroll);
}

void TestConversionUndo::undoAndRedoOfAConversionKeepThePlace() {
    Form1Fixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QPlainTextEdit* box = f.form->Text1;
    const QString before = QStringLiteral("暑いですね。\n").repeated(3000);
    const QString after = QStringLiteral("暑いじゃのう。\n").repeated(3000);
    box->setPlainText(before);
    box->setTextCursor(QTextCursor(box->document()->findBlockByNumber(1500)));
    box->centerCursor();
    const int scroll = box->verticalScrollBar()->value();
    const int position = box->textCursor().position();
    f.form->Command4_Click();
    QCOMPARE(box->toPlainText(), after);
    // The box's own keys while it has the focus, the window's from a button.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), before);
    QCOMPARE(box->textCursor().position(), position);
    QCOMPARE(box->verticalScrollBar()->value(), scroll);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->toPlainText(), after);
    QCOMPARE(box->verticalScrollBar()->value(), scroll);
    f.form->Command4->setFocus();
    QTest::keyClick(f.form->Command4, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), before);
    QCOMPARE(box->verticalScrollBar()->value(), scroll);
}

// The bar moves on while the result goes in, and is never full before the end.
void TestConversionUndo::progressCoversPuttingTheResultIn() {
    Form1Fixture f;
    f.form->Text1->setPlainText(PairsAndLines());
    QProgressBar* bar = f.form->ProgressBar1;
    QList<int> inSlices, inPieces;
    Run(f, SmallPieces([&] { inPieces << bar->value(); }), [&] { inSlices << bar->value(); });
    QVERIFY(!inSlices.isEmpty() && !inPieces.isEmpty());
    QVERIFY(std::is_sorted(inPieces.begin(), inPieces.end()));
    QVERIFY2(inPieces.first() >= inSlices.last(), "the bar went back");
    QVERIFY2(inPieces.last() > inPieces.first(), "the bar stood still while the result went in");
    QVERIFY2(inPieces.last() < bar->maximum(), "the bar was full while work went on");
    QCOMPARE(bar->value(), 0);
}

void TestConversionUndo::failureWhilePuttingTheResultInBringsTheTextBack() {
    Form1Fixture f;
    f.Type(QStringLiteral("来て"));
    const QString input = QStringLiteral("来て") + PairsAndLines();
    f.form->Text1->insertPlainText(PairsAndLines());
    f.state.Modified = false;
    f.dialogs.answers = {MsgResult::Ok};
    int pieces = 0;
    Run(f, SmallPieces([&] {
            if (++pieces == 30) throw std::bad_alloc();
        }));
    QCOMPARE(f.form->Text1->toPlainText(), input);
    QVERIFY(!f.state.Modified);
    QVERIFY(!f.state.Converting);
    QCOMPARE(f.dialogs.asked.size(), 1);
    QVERIFY(!f.form->Text1->isReadOnly());
    // No half result to redo, and the user's own edits still to undo.
    QVERIFY(!f.form->Text1->document()->isRedoAvailable());
    f.form->Text1->undo();
    QVERIFY(f.form->Text1->toPlainText() != input);
}

QTEST_MAIN(TestConversionUndo)
#include "conversion_undo_test.moc"
