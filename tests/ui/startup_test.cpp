// Start-up: the shared state it sets, the About dialog it prepares, and a
// default dictionary that is missing or broken.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "Form1Fixture.h"
#include "ui/RunSorivant.h"
#include "ui/frmAbout.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

// A good default dictionary in folder, with state pointed at it.
bool PrepareFolder(const QTemporaryDir& folder, Module1& state) {
    // The path is passed as UTF-16, so a folder name outside the local 8-bit encoding survives the
    // conversion.
    state.AppFolder = std::filesystem::path(folder.path().toStdU16String());
    // One row, "です,じゃ", in the Japanese code page; tests that load it can expect a count of 1. The
    // result is false if the file could not be written, so callers check it before starting.
    return WriteBytes(QDir(folder.path()).filePath(QStringLiteral("広島弁.dic")),
                      Cp932Bytes(QStringLiteral("です,じゃ\r\n")));
}

}  // namespace

// Exercises start-up at two levels. Some tests build a Form1 and call Form_Load directly, then
// inspect the shared state and the boxes the fake dialogs recorded. Others call RunSorivant, which
// does not return while its event loop runs, so whatever they do to the window is queued on a
// timer beforehand. Each test has its own folder, state and dialogs, declared before the form that
// refers to them so that they outlive it.
class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void formLoadSetsUpTheSharedState();
    void badDefaultDictionaryIsNamedWithLineAndReason_data();
    void badDefaultDictionaryIsNamedWithLineAndReason();
    void damagedDefaultDictionaryLoadsAndNamesItsLinesOnce();
    void emptyDefaultDictionaryLoadsAndSaysItConvertsNothing();
    void programEndsWithFailureStatusWhenStartUpFails();
    void programRunsUntilExitAndEndsWithStatusZero();
    void exitFromInsideAConversionEndsTheProgram();
    void fileGivenAtStartUpIsOpened();
    void unreadableFileGivenAtStartUpIsNamed_data();
    void unreadableFileGivenAtStartUpIsNamed();
};

void TestStartup::formLoadSetsUpTheSharedState() {
    QTemporaryDir folder;
    Module1 state;
    QVERIFY(PrepareFolder(folder, state));
    state.DicFileName = u"other.dic";
    // All of these start out wrong on purpose, like the dictionary name above, so the checks below
    // show that Form_Load resets them and not merely that the defaults were right.
    state.Modified = state.Converting = state.AboutOpen = true;
    FakeDialogs dialogs;
    Form1 form(state, dialogs);
    QVERIFY(form.Form_Load());
    QVERIFY(!state.Modified && !state.Converting && !state.AboutOpen);
    QVERIFY(state.DicFileName == u"広島弁.dic");
    QVERIFY(state.Dic);
    QCOMPARE(state.Dic->DicCount(), std::size_t{1});
    QVERIFY(dialogs.asked.isEmpty());
    // Form_Load has already built the About dialog but left it hidden. Being a child of the form,
    // it is also deleted with it.
    QVERIFY(form.About());
    QVERIFY(!form.About()->isVisible());
    QCOMPARE(form.About()->parentWidget(), &form);
    // Qt reports a focus widget just for an active window, so the form has to be shown and
    // activated before the focus can be checked.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Text1);
}

// The user learns which file, which line and why before the end.
void TestStartup::badDefaultDictionaryIsNamedWithLineAndReason_data() {
    QTest::addColumn<QByteArray>("bytes");  // null: no file at all
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    // Without a file there is no line to name; the empty text for the place is contained in any
    // prompt, so that check passes for this row.
    QTest::newRow("missing") << QByteArray() << QString() << QStringLiteral("見つかりません");
    QTest::newRow("line without a comma")
        << Cp932Bytes(QStringLiteral("です,じゃ\r\nカンマなし\r\n")) << QStringLiteral("2 行目")
        << QStringLiteral("カンマ");
    // The blank line sits between two good rows, so it is an error in its own right and not just
    // the end of the file.
    QTest::newRow("blank line") << Cp932Bytes(QStringLiteral("です,じゃ\r\n\r\nが,が\r\n"))
                                << QStringLiteral("2 行目") << QStringLiteral("空の行");
}

void TestStartup::badDefaultDictionaryIsNamedWithLineAndReason() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("広島弁.dic"));
    // A null array means no file is written at all, which differs from writing an empty one.
    if (!bytes.isNull()) QVERIFY(WriteBytes(path, bytes));
    Module1 state;
    state.AppFolder = std::filesystem::path(folder.path().toStdU16String());
    FakeDialogs dialogs;
    Form1 form(state, dialogs);
    QVERIFY(!form.Form_Load());
    // This also guards first() below: QCOMPARE leaves the test on a mismatch, so the list is not
    // read while empty.
    QCOMPARE(dialogs.asked.size(), 1);
    const AskedBox& box = dialogs.asked.first();
    QVERIFY2(box.prompt.contains(path), qPrintable(box.prompt));
    QVERIFY2(box.prompt.contains(where), qPrintable(box.prompt));
    QVERIFY2(box.prompt.contains(reason), qPrintable(box.prompt));
    QCOMPARE(box.icon, MsgIcon::Critical);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    // A failed load leaves no dictionary behind, not even the good rows that came before the bad
    // line.
    QVERIFY(!state.Dic);
}

// Start-up with bytes as the default dictionary loads rows rows and shows one
// notice that names the file and says what it says.
void LoadsWithOneNotice(const QByteArray& bytes, std::size_t rows, const QString& says) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("広島弁.dic"));
    QVERIFY(WriteBytes(path, bytes));
    Module1 state;
    state.AppFolder = std::filesystem::path(folder.path().toStdU16String());
    FakeDialogs dialogs;
    Form1 form(state, dialogs);
    // A notice is not a failure: Form_Load still succeeds and the box carries the Exclamation
    // icon, whereas a dictionary that cannot be used gives false and a Critical box.
    QVERIFY(form.Form_Load());
    QVERIFY(state.Dic);
    QCOMPARE(state.Dic->DicCount(), rows);
    QCOMPARE(dialogs.asked.size(), 1);
    const AskedBox& box = dialogs.asked.first();
    QVERIFY2(box.prompt.contains(path), qPrintable(box.prompt));
    QVERIFY2(box.prompt.contains(says), qPrintable(box.prompt));
    QCOMPARE(box.icon, MsgIcon::Exclamation);
}

void TestStartup::damagedDefaultDictionaryLoadsAndNamesItsLinesOnce() {
    LoadsWithOneNotice(Cp932Bytes(QStringLiteral("です,じゃ\r\n")) + QByteArray("\xFD,x\r\n"), 2,
                       QStringLiteral("2 行目"));
}

void TestStartup::emptyDefaultDictionaryLoadsAndSaysItConvertsNothing() {
    // The file holds nothing but a UTF-8 byte order mark. That must be read neither as a row nor
    // as a line without a comma, so the count is 0.
    LoadsWithOneNotice(QByteArray("\xEF\xBB\xBF"), 0, QStringLiteral("何も変換されん"));
}

void TestStartup::programEndsWithFailureStatusWhenStartUpFails() {
    QTemporaryDir empty;
    Module1 state;
    state.AppFolder = std::filesystem::path(empty.path().toStdU16String());
    FakeDialogs dialogs;
    // The folder has no dictionary, so the run has to end by itself: no timer is set here to click
    // Exit, and entering the event loop would hang the test.
    QVERIFY(RunSorivant(state, dialogs) != 0);
    QCOMPARE(dialogs.asked.size(), 1);
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->isVisible());
}

// The whole program: shown, then Exit from the event loop ends it with 0.
void TestStartup::programRunsUntilExitAndEndsWithStatusZero() {
    QTemporaryDir folder;
    Module1 state;
    QVERIFY(PrepareFolder(folder, state));
    FakeDialogs dialogs;
    bool sawWindow = false;
    // Queued before the run, this fires once the program's event loop is going. The form is made
    // inside RunSorivant, so it has to be looked up among the top-level widgets.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<Form1*>(w);
            if (!form || !form->isVisible()) continue;
            sawWindow = true;
            form->Command5->click();  // an open About dialog must not keep it alive
            form->Command6->click();
        }
    });
    QCOMPARE(RunSorivant(state, dialogs), 0);
    // Shows that the status came from a run whose window was visible, not from one that ended
    // before showing it.
    QVERIFY(sawWindow);
    QVERIFY(dialogs.asked.isEmpty());
}

// The conversion pumps events itself; Exit from there must still end the
// program's own event loop, and the conversion must stop at once.
void TestStartup::exitFromInsideAConversionEndsTheProgram() {
    QTemporaryDir folder;
    Module1 state;
    QVERIFY(PrepareFolder(folder, state));
    FakeDialogs dialogs;
    // The text put in below counts as a change, so Exit asks about saving; No lets it go on
    // without a file.
    dialogs.answers = {MsgResult::No};
    int slices = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<Form1*>(w);
            if (!form || !form->isVisible()) continue;
            // With no time allowed per slice the conversion pauses as often as it can, so the hook
            // below is reached long before the text is done.
            form->ConvertSliceBudget = std::chrono::milliseconds(0);
            // Exit is clicked on the first call alone. The counter still rises on later calls, so
            // a conversion that carried on after Exit would show up as more than 1.
            form->BetweenConvertSlices = [&slices, form] {
                if (slices++ == 0) form->Command6->click();
            };
            // Five characters a line, 250,000 in all: enough that the conversion cannot finish in
            // its first slice.
            form->Text1->setPlainText(QStringLiteral("ですです\n").repeated(50000));
            form->Command4->click();
        }
    });
    QCOMPARE(RunSorivant(state, dialogs), 0);
    QCOMPARE(slices, 1);
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(!state.Converting);
}

// What the window shows for a file named on the command line, once it runs.
QString TextShownAtStartUp(Module1& state, FakeDialogs& dialogs, const QString& file, int& status) {
    // The text is read from inside the running program, just before Exit is clicked. It is
    // returned directly, and the exit status goes out through the reference parameter.
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<Form1*>(w);
            if (!form || !form->isVisible()) continue;
            shown = form->Text1->toPlainText();
            form->Command6->click();
        }
    });
    status = RunSorivant(state, dialogs, file);
    return shown;
}

void TestStartup::fileGivenAtStartUpIsOpened() {
    QTemporaryDir folder;
    Module1 state;
    QVERIFY(PrepareFolder(folder, state));
    const QString file = QDir(folder.path()).filePath(QStringLiteral("手紙.txt"));
    QVERIFY(WriteBytes(file, QStringLiteral("拝啓、お元気ですか。\n").toUtf8()));
    FakeDialogs dialogs;
    // Starts at a value that cannot pass for success, so the check of the status depends on the
    // run having set it.
    int status = -1;
    // The file ends with a line feed, but the expected text does not: the final line end is not
    // shown as an extra empty line. The helper runs the whole program within this comparison, so
    // the status is ready for the next check.
    QCOMPARE(TextShownAtStartUp(state, dialogs, file, status),
             QStringLiteral("拝啓、お元気ですか。"));
    QCOMPARE(status, 0);
    QVERIFY(dialogs.asked.isEmpty());  // unchanged, so Exit did not ask either
}

void TestStartup::unreadableFileGivenAtStartUpIsNamed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("ない.txt") << QStringLiteral("見つからん");
    QTest::newRow("a folder") << QStringLiteral("フォルダー") << QStringLiteral("フォルダー");
}

// The message, then an empty text that is not taken for a change: Exit asks
// nothing.
void TestStartup::unreadableFileGivenAtStartUpIsNamed() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    Module1 state;
    QVERIFY(PrepareFolder(folder, state));
    const QString file = QDir(folder.path()).filePath(name);
    // The folder row needs a real directory under that name; for the other row nothing is created,
    // so the path leads nowhere.
    if (name == QStringLiteral("フォルダー")) QVERIFY(QDir(folder.path()).mkdir(name));
    FakeDialogs dialogs;
    // One answer, for the error box. The count of 1 further down shows that Exit did not add a
    // question about saving.
    dialogs.answers = {MsgResult::Ok};
    int status = -1;
    QCOMPARE(TextShownAtStartUp(state, dialogs, file, status), QString());
    QCOMPARE(status, 0);
    QCOMPARE(dialogs.asked.size(), 1);
    const AskedBox& box = dialogs.asked.first();
    QVERIFY2(box.prompt.contains(file) && box.prompt.contains(reason), qPrintable(box.prompt));
    QCOMPARE(box.icon, MsgIcon::Critical);
    QVERIFY(!dialogs.exhausted);
}

QTEST_MAIN(TestStartup)
#include "startup_test.moc"
