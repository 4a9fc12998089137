// Convert in the real window: result, progress bar, guards while it runs,
// Exit from inside it, and the error path that puts the text back.
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

#include "Form1Fixture.h"
#include "core/engine/ConversionEngine.h"
#include "ui/BoxText.h"
#include "ui/frmAbout.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

// The text the box shows in place of the user's while a conversion runs; it is compared exactly.
const QString kWaiting = QStringLiteral("変換しよるけぇ、待ちよってくれぇや。");

// Converts the whole text in one call with the same dictionary, as the measure for what the window
// produces slice by slice.
QString Expected(const Module1& state, const QString& text) {
    return ToQString(ConvertText(state.Dic, ToU16(text)));
}

// Long enough to need many slices when each slice is as short as can be.
QString LongText() {
    QString text;
    // 4000 lines of 14 characters, 56,000 in all.
    for (int i = 0; i < 4000; ++i) text += QStringLiteral("暑いですね。来てください。\n");
    return text;
}

}  // namespace

// Command4_Click returns only when the conversion is over, so a test acts in the middle of it
// through BetweenConvertSlices, which is called from inside that click. A ConvertSliceBudget of
// zero makes the slices as short as they can be, for tests that need several. The results are
// checked after the click returns.
class TestConversionWindow : public QObject {
    Q_OBJECT

  private slots:
    void convertsTheTextWithTheDictionary();
    void emptyTextDoesNothing();
    void emptyLinesAndLineEndsSurvive();
    void waitingMessageShowsWhileItRuns();
    void progressNeverPassesMaxAndEndsAtZero();
    void largeResultArrivesWhole();
    void typingWhileItRunsChangesNothing();
    void commandsDuringAConversionDoNothing();
    void infoDuringAConversionDoesNothing();
    void exitDuringAConversionAnsweredYesDoesNotEnd();
    void exitDuringAConversionAnsweredNoEndsAndStops();
    void failurePutsTheTextBack();
};

void TestConversionWindow::convertsTheTextWithTheDictionary() {
    Form1Fixture f;
    QVERIFY(f.loaded);
    // Three phrases change: ですね to じゃのう, ください to つかぁさい and いけません to いけん. The rest, with the Latin
    // letters and the half-width ｱ, must come through as it is.
    const QString input = QStringLiteral("暑いですね。来てください。それはいけません。ABCｱ");
    f.form->Text1->setPlainText(input);
    // Cleared after the text is put in, so that a set flag at the end comes from the conversion.
    f.state.Modified = false;
    QTest::mouseClick(f.form->Command4, Qt::LeftButton);
    QCOMPARE(f.form->Text1->toPlainText(),
             QStringLiteral("暑いじゃのう。来てつかぁさい。それはいけん。ABCｱ"));
    QVERIFY(f.state.Modified);
    QVERIFY(!f.state.Converting);
    QCOMPARE(f.form->ProgressBar1->value(), 0);
    QCOMPARE(f.form->ProgressBar1->minimum(), 0);
    // The bar returns to 0 but keeps the range of the last run, the input's length in UTF-16
    // units.
    QCOMPARE(f.form->ProgressBar1->maximum(), input.size());
    QVERIFY(!f.form->Text1->isReadOnly());
}

void TestConversionWindow::emptyTextDoesNothing() {
    Form1Fixture f;
    QSignalSpy changes(f.form->Text1, &QPlainTextEdit::textChanged);
    QTest::mouseClick(f.form->Command4, Qt::LeftButton);
    // Even showing the waiting message would count as a change.
    QCOMPARE(changes.size(), 0);
    QVERIFY(!f.state.Converting);
    QVERIFY(!f.state.Modified);
    // A conversion sets the maximum to the input's length, so 100 shows that none began.
    QCOMPARE(f.form->ProgressBar1->maximum(), 100);
}

void TestConversionWindow::emptyLinesAndLineEndsSurvive() {
    Form1Fixture f;
    // Blank lines at the start and in the middle, and a line end at the very end, where a
    // line-by-line conversion could drop one.
    f.form->Text1->setPlainText(QStringLiteral("\n\nです\n\nください\n"));
    QTest::mouseClick(f.form->Command4, Qt::LeftButton);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("\n\nじゃ\n\nつかぁさい\n"));
}

void TestConversionWindow::waitingMessageShowsWhileItRuns() {
    Form1Fixture f;
    f.form->Text1->setPlainText(QStringLiteral("です"));
    QStringList seen;
    bool converting = false;
    // Only takes notes. A QCOMPARE that fails in here would leave the lambda but not the test, so
    // the checks come after the click.
    f.form->BetweenConvertSlices = [&] {
        seen << f.form->Text1->toPlainText();
        converting = f.state.Converting;
    };
    f.form->Command4_Click();
    // One entry: a text this short is done with a single call of the hook.
    QCOMPARE(seen, QStringList{kWaiting});
    QVERIFY(converting);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("じゃ"));
}

// Output longer than input: the bar stops at its end, never past it.
void TestConversionWindow::progressNeverPassesMaxAndEndsAtZero() {
    // One row that turns あ into あい, so the output is twice as long as the input: 20,000 characters
    // become 40,000.
    Form1Fixture f(QStringList{QStringLiteral("あ,あい")});
    // The plain scan replaces every あ; read as words, a run of them is not a run of rows.
    f.state.SetExact(true);
    f.form->ConvertSliceBudget = std::chrono::milliseconds(0);
    const QString input = QString(20000, QChar(u'あ'));
    f.form->Text1->setPlainText(input);
    QList<int> values;
    connect(f.form->ProgressBar1, &QProgressBar::valueChanged, [&](int v) { values << v; });
    int slices = 0;
    f.form->BetweenConvertSlices = [&] { ++slices; };
    f.form->Command4_Click();
    QVERIFY2(slices > 1, "the text converted in one slice; the test needs several");
    QCOMPARE(f.form->ProgressBar1->maximum(), 20000);
    // Also makes sure that end() - 1 and last() below have something to work on.
    QVERIFY2(values.size() >= 2, "the bar never advanced");
    for (int v : values) QVERIFY2(v >= 0 && v <= 20000, qPrintable(QString::number(v)));
    // The last value is left out because it is the return to 0: for 5000, 20000, 0 only the first
    // two must rise.
    QVERIFY(std::is_sorted(values.begin(), values.end() - 1));
    QCOMPARE(values.last(), 0);
    QCOMPARE(f.form->ProgressBar1->value(), 0);
    QCOMPARE(TextOf(f.form->Text1).size(), 40000);
}

// The result goes into the box piece by piece; pieces must not split a
// surrogate pair or lose anything at their seams.
void TestConversionWindow::largeResultArrivesWhole() {
    Form1Fixture f;
    f.form->ConvertSliceBudget = std::chrono::milliseconds(0);
    // After the leading "a" every piece boundary falls inside a pair.
    QString input = QStringLiteral("a") + QStringLiteral("😀").repeated(100000);
    // Ten units a time, added to the 200,001 before them. No line end stands between repeats, so
    // each ください runs straight into the next ですね.
    input += QStringLiteral("ですね\n来てください").repeated(1000);
    f.form->Text1->setPlainText(input);
    f.form->Command4_Click();
    // One lost or doubled unit at a seam would show here.
    QCOMPARE(TextOf(f.form->Text1), Expected(f.state, input));
    // However many pieces went in, a single undo must bring back the whole input.
    f.form->Text1->undo();
    QCOMPARE(TextOf(f.form->Text1), input);
}

void TestConversionWindow::typingWhileItRunsChangesNothing() {
    Form1Fixture f;
    f.form->Text1->setPlainText(QStringLiteral("ですね"));
    // The keys are sent while the waiting message stands in the box; none of them may reach the
    // result.
    f.form->BetweenConvertSlices = [&] { f.Type(QStringLiteral("割り込み")); };
    f.form->Command4_Click();
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("じゃのう"));
}

void TestConversionWindow::commandsDuringAConversionDoNothing() {
    Form1Fixture f;
    f.form->ConvertSliceBudget = std::chrono::milliseconds(0);
    const QString input = LongText();
    f.form->Text1->setPlainText(input);
    int nested = 0;
    f.form->BetweenConvertSlices = [&] {
        // Only the first call clicks. The count goes up before the clicks, so if one of them did
        // start a second conversion, its call of this hook would return at once.
        if (nested++ > 0) return;
        QTest::mouseClick(f.form->Command4, Qt::LeftButton);  // Convert again
        QTest::mouseClick(f.form->Command1, Qt::LeftButton);  // New
        QTest::mouseClick(f.form->Command2, Qt::LeftButton);  // Open
        QTest::mouseClick(f.form->Command3, Qt::LeftButton);  // Save
        // New or Open would have replaced the waiting message.
        QCOMPARE(f.form->Text1->toPlainText(), kWaiting);
    };
    f.form->Command4_Click();
    // A command that got through would have left a trace in one of these three lists: a question,
    // an open dialog or a save dialog.
    QVERIFY(f.dialogs.asked.isEmpty());
    QVERIFY(f.dialogs.openFilters.isEmpty());
    QVERIFY(f.dialogs.saveFilters.isEmpty());
    QCOMPARE(f.form->Text1->toPlainText(), Expected(f.state, input));
    QVERIFY(!f.state.Converting);
}

void TestConversionWindow::infoDuringAConversionDoesNothing() {
    Form1Fixture f;
    f.form->show();
    f.form->Text1->setPlainText(QStringLiteral("です"));
    f.form->BetweenConvertSlices = [&] { QTest::mouseClick(f.form->Command5, Qt::LeftButton); };
    f.form->Command4_Click();
    QVERIFY(!f.state.AboutOpen);
    // The form must exist and stay hidden; the first half keeps a null pointer from being
    // followed.
    QVERIFY(f.form->About() && !f.form->About()->isVisible());
}

// Saving waits for the conversion: Yes says so, nothing is saved and the
// program goes on.
void TestConversionWindow::exitDuringAConversionAnsweredYesDoesNotEnd() {
    Form1Fixture f;
    f.form->Text1->setPlainText(QStringLiteral("来てください"));
    // Used in order: Yes to the question whether to save, Ok to the notice that saving has to
    // wait.
    f.dialogs.answers = {MsgResult::Yes, MsgResult::Ok};
    bool clicked = false;
    f.form->BetweenConvertSlices = [&] {
        // exchange sets the flag before the click and returns its old value, so Exit is clicked
        // once however many slices there are.
        if (!std::exchange(clicked, true)) QTest::mouseClick(f.form->Command6, Qt::LeftButton);
    };
    f.form->Command4_Click();
    QCOMPARE(f.dialogs.asked.size(), 2);
    QCOMPARE(f.dialogs.asked[1].prompt,
             QStringLiteral("変換が済むまでは保存できんけぇ、済んでからもう一度保存してくれぇ。"));
    QVERIFY(f.dialogs.saveFilters.isEmpty());
    QVERIFY(!f.form->HasEnded());
    // The conversion ran on to its end after the notice, and its result still counts as unsaved.
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("来てつかぁさい"));
    QVERIFY(f.state.Modified);
}

void TestConversionWindow::exitDuringAConversionAnsweredNoEndsAndStops() {
    Form1Fixture f;
    f.form->show();
    // With the long text this gives many slices, so that the count of one below means the run was
    // cut short.
    f.form->ConvertSliceBudget = std::chrono::milliseconds(0);
    f.form->Text1->setPlainText(LongText());
    // A single answer, as No leads to no further question.
    f.dialogs.answers = {MsgResult::No};
    int slices = 0;
    f.form->BetweenConvertSlices = [&] {
        if (slices++ == 0) QTest::mouseClick(f.form->Command6, Qt::LeftButton);
    };
    f.form->Command4_Click();
    QVERIFY(f.form->HasEnded());
    QCOMPARE(slices, 1);  // the loop noticed at once
    // The flag must be cleared on this way out too, not only after a full run.
    QVERIFY(!f.state.Converting);
    QVERIFY(!f.form->isVisible());
}

// A failure ends the conversion, not the program, and the user's text comes back.
void TestConversionWindow::failurePutsTheTextBack() {
    Form1Fixture f;
    const QString input = QStringLiteral("大事な文です。");
    f.form->Text1->setPlainText(input);
    f.state.Modified = false;
    // Thrown from inside the running conversion, when the waiting message has already replaced the
    // user's text.
    f.form->BetweenConvertSlices = [] { throw std::bad_alloc(); };
    f.dialogs.answers = {MsgResult::Ok};
    f.form->Command4_Click();
    QCOMPARE(f.form->Text1->toPlainText(), input);
    // The text in the box was changed and put back, and the flag must be back at its earlier value
    // as well.
    QVERIFY(!f.state.Modified);
    QVERIFY(!f.state.Converting);
    QCOMPARE(f.form->ProgressBar1->value(), 0);
    QVERIFY(!f.form->HasEnded());
    // Checked before first() is called, which needs a list that is not empty.
    QCOMPARE(f.dialogs.asked.size(), 1);
    const AskedBox& box = f.dialogs.asked.first();
    QCOMPARE(box.prompt,
             QStringLiteral("エラーが発生してしもぉたけぇ、変換はやめて元に戻したで。"));
    QCOMPARE(box.caption, QStringLiteral("Sorivant  警告メッセージ"));
    QCOMPARE(box.icon, MsgIcon::Critical);
    QCOMPARE(box.buttons, MsgButtons::Ok);

    // The program goes on: the next conversion works.
    f.form->BetweenConvertSlices = nullptr;
    f.form->Command4_Click();
    // Only です changes, to じゃ, which shows that the restored text and the dictionary are both still
    // usable.
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("大事な文じゃ。"));
}

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included here, after
// its definition.
QTEST_MAIN(TestConversionWindow)
#include "conversion_window_test.moc"
