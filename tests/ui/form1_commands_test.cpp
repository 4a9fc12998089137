// New, Open, Save and Exit through the real window, their dialogs answered by
// script; the saved bytes are checked byte for byte.
#include <sys/resource.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "Form1Fixture.h"
#include "core/reasons/SystemReason.h"
#include "ui/BoxText.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

const QString kSaveQuestionPrompt = QStringLiteral("変更を保存するんかいの？");
const QString kFilter = QStringLiteral("Text|*.txt|すべてのファイル|*.*|");

enum class Command { New, Open, Exit };

// Presses the real button with a simulated mouse click, so the button's connection to its command
// is tested along with the command: Command1 is New, Command2 Open and Command6 Exit.
void Click(Form1& form, Command command) {
    switch (command) {
        case Command::New:
            QTest::mouseClick(form.Command1, Qt::LeftButton);
            break;
        case Command::Open:
            QTest::mouseClick(form.Command2, Qt::LeftButton);
            break;
        case Command::Exit:
            QTest::mouseClick(form.Command6, Qt::LeftButton);
            break;
    }
}

// Lowers the largest file this process may write, so that a save fails
// half-way as on a full disk; root is bound by it too.
class FileSizeLimit {
  public:
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead, and the save under test gets an ordinary error
    // to report.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered. The hard limit stays as read, since an unprivileged
        // process that lowers it could not raise it again in the destructor.
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Puts the limits back as they were; SIGXFSZ stays ignored for the rest of the process.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    // A copy would lift the limit when destroyed, while the original was still meant to hold it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
};

}  // namespace

// Both enums go into test data columns, which need them as Qt metatypes. Declared at global scope
// because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(sorivant::MsgResult)

class TestDocumentCommands : public QObject {
    Q_OBJECT

  private slots:
    void typingMarksTheTextModified();

    void newWithUnchangedTextClearsWithoutAsking();
    // Qt Test runs a _data slot first and then the slot of the same name once for each row. Each
    // run builds its own Form1Fixture, so text, flag and scripted answers do not carry over.
    void newAsksTheSaveQuestion_data();
    void newAsksTheSaveQuestion();

    void yesWhoseSaveWritesNothingAbandonsTheCommand_data();
    void yesWhoseSaveWritesNothingAbandonsTheCommand();
    void yesWhoseSaveWritesGoesOn_data();
    void yesWhoseSaveWritesGoesOn();

    void openShowsCp932TextWithOneKindOfLineEnd();
    void openOfAnEmptyFileGivesAnEmptyText();
    void cancellingTheOpenDialogKeepsTextAndFlag_data();
    void cancellingTheOpenDialogKeepsTextAndFlag();
    void openFailureSaysWhichFileAndKeepsTheText();
    void openOfUndecodableBytesTellsHowManyPlaces();

    void saveWithNothingChangedShowsNoDialog();
    void saveWritesCp932WithCrLf();
    void openEditBackAndSaveOverWritesTheSameBytes_data();
    void openEditBackAndSaveOverWritesTheSameBytes();
    void saveFailureSaysWhichFileAndKeepsModified();
    void failedSaveLeavesThePreviousFileWhole();
    void unmappableCharactersAskBeforeSaving();
    void unmappableCharactersSavedAsQuestionMarksWhenConfirmed();
    void lossySaveShowsTheSavedTextInOneStep();

    void exitWithoutChangesEndsAtOnce();
    void exitAnsweredNoEndsWithoutWriting();
    void exitCancelledKeepsTheProgram();
    void closeControlBehavesLikeExit_data();
    void closeControlBehavesLikeExit();
    void endingTakesTheAboutDialogAlong();
};

void TestDocumentCommands::typingMarksTheTextModified() {
    Form1Fixture f;
    QVERIFY(f.loaded);
    QVERIFY(!f.state.Modified);
    f.Type(QStringLiteral("あい\nう"));
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("あい\nう"));
    QVERIFY(f.state.Modified);
}

void TestDocumentCommands::newWithUnchangedTextClearsWithoutAsking() {
    Form1Fixture f;
    f.form->Text1->setPlainText(QStringLiteral("前の文"));
    f.state.Modified = false;  // as after an Open
    QTest::mouseClick(f.form->Command1, Qt::LeftButton);
    QVERIFY(f.dialogs.asked.isEmpty());
    QCOMPARE(f.form->Text1->toPlainText(), QString());
    QVERIFY(!f.state.Modified);
}

void TestDocumentCommands::newAsksTheSaveQuestion_data() {
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::newRow("No clears") << MsgResult::No << QString() << false;
    QTest::newRow("Cancel keeps") << MsgResult::Cancel << QStringLiteral("書きかけ") << true;
}

void TestDocumentCommands::newAsksTheSaveQuestion() {
    QFETCH(MsgResult, answer);
    QFETCH(QString, textAfter);
    QFETCH(bool, modifiedAfter);
    Form1Fixture f;
    f.Type(QStringLiteral("書きかけ"));
    // Scripted replies must be set before the click, because the question is answered while the
    // click is still being handled.
    f.dialogs.answers = {answer};
    QTest::mouseClick(f.form->Command1, Qt::LeftButton);
    QCOMPARE(f.dialogs.asked.size(), 1);
    const AskedBox& box = f.dialogs.asked.first();
    QCOMPARE(box.prompt, kSaveQuestionPrompt);
    QCOMPARE(box.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QCOMPARE(box.caption, QStringLiteral("Sorivant"));
    QCOMPARE(f.form->Text1->toPlainText(), textAfter);
    QCOMPARE(f.state.Modified, modifiedAfter);
    // No save dialog opened: neither No nor Cancel runs Save.
    QVERIFY(f.dialogs.saveFilters.isEmpty());
}

// Yes runs Save, and a Save that wrote nothing counts as Cancel, so unsaved
// text is never dropped.
void TestDocumentCommands::yesWhoseSaveWritesNothingAbandonsTheCommand_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("saveTo");  // "" cancels the save dialog, "<dir>" names a folder
    // The first pair is spelled out to fix the type of the list; the others are converted to it.
    // Three commands with two ways to fail give six rows.
    for (const auto& [name, command] :
         {std::pair{"New", Command::New}, {"Open", Command::Open}, {"Exit", Command::Exit}}) {
        QTest::addRow("%s, save dialog cancelled", name) << command << QString();
        QTest::addRow("%s, write failed", name) << command << QStringLiteral("<dir>");
    }
}

void TestDocumentCommands::yesWhoseSaveWritesNothingAbandonsTheCommand() {
    QFETCH(Command, command);
    QFETCH(QString, saveTo);
    Form1Fixture f;
    f.Type(QStringLiteral("大事な文"));
    // Yes answers the save question. Ok is there for the error box that a failed write brings up.
    f.dialogs.answers = {MsgResult::Yes, MsgResult::Ok};
    // The path of an existing folder cannot be written as a file, so the save dialog succeeds but
    // the write behind it fails.
    f.dialogs.savePaths = {saveTo == QStringLiteral("<dir>") ? f.folder.path() : saveTo};
    f.dialogs.openPaths = {f.Path(QStringLiteral("never.txt"))};
    Click(*f.form, command);
    QCOMPARE(f.dialogs.saveFilters.size(), 1);
    QVERIFY2(f.dialogs.openFilters.isEmpty(), "Open went on to its dialog");
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("大事な文"));
    QVERIFY(f.state.Modified);
    QVERIFY(!f.form->HasEnded());
    // The About dialog goes when the program ends, so its presence is a second sign that Exit was
    // abandoned.
    QVERIFY(f.form->About());
}

void TestDocumentCommands::yesWhoseSaveWritesGoesOn_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("New") << Command::New;
    QTest::newRow("Open") << Command::Open;
    QTest::newRow("Exit") << Command::Exit;
}

void TestDocumentCommands::yesWhoseSaveWritesGoesOn() {
    QFETCH(Command, command);
    Form1Fixture f;
    const QString other = f.Path(QStringLiteral("other.txt"));
    QVERIFY(WriteBytes(other, Cp932Bytes(QStringLiteral("別の文"))));
    f.Type(QStringLiteral("大事な文"));
    f.dialogs.answers = {MsgResult::Yes};
    f.dialogs.savePaths = {f.Path(QStringLiteral("saved.txt"))};
    f.dialogs.openPaths = {other};
    Click(*f.form, command);
    // The typed text has no line end, yet the file ends in CR LF: Save adds a final one for text
    // that was not opened from a file.
    QCOMPARE(ReadBytes(f.Path(QStringLiteral("saved.txt"))),
             Cp932Bytes(QStringLiteral("大事な文\r\n")));
    QVERIFY(!f.state.Modified);
    // What each command leaves once the save is done: New empties the box, Open fills it from
    // other.txt, and Exit ends with the saved text still in place.
    const QString expected = command == Command::New    ? QString()
                             : command == Command::Open ? QStringLiteral("別の文")
                                                        : QStringLiteral("大事な文");
    QCOMPARE(f.form->Text1->toPlainText(), expected);
    QCOMPARE(f.form->HasEnded(), command == Command::Exit);
    QVERIFY(!f.dialogs.exhausted);
}

// The file's final line end is kept aside, not shown as an empty last line.
void TestDocumentCommands::openShowsCp932TextWithOneKindOfLineEnd() {
    Form1Fixture f;
    const QString path = f.Path(QStringLiteral("入力.txt"));
    QVERIFY(
        WriteBytes(path, Cp932Bytes(QStringLiteral("一行目\r\n二行目\n三行目\r四行目ｱA～\r\n"))));
    f.dialogs.openPaths = {path};
    QTest::mouseClick(f.form->Command2, Qt::LeftButton);
    QCOMPARE(f.dialogs.openFilters, QStringList{kFilter});
    // The file has four line ends of three kinds and the box has three, all \n. The half-width ｱ
    // and the ～ check one-byte and two-byte codes.
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("一行目\n二行目\n三行目\n四行目ｱA～"));
    QVERIFY(!f.state.Modified);
    QVERIFY(f.dialogs.asked.isEmpty());
}

// An empty file is an empty text.
void TestDocumentCommands::openOfAnEmptyFileGivesAnEmptyText() {
    Form1Fixture f;
    f.form->Text1->setPlainText(QStringLiteral("前の文"));
    f.state.Modified = false;
    const QString path = f.Path(QStringLiteral("empty.txt"));
    QVERIFY(WriteBytes(path, {}));
    f.dialogs.openPaths = {path};
    QTest::mouseClick(f.form->Command2, Qt::LeftButton);
    QCOMPARE(f.form->Text1->toPlainText(), QString());
    QVERIFY(!f.state.Modified);
    QVERIFY(f.dialogs.asked.isEmpty());
}

// Cancelling the open dialog leaves the text and whether it is saved as they were.
void TestDocumentCommands::cancellingTheOpenDialogKeepsTextAndFlag_data() {
    QTest::addColumn<bool>("modifiedBefore");
    QTest::newRow("unsaved text, answer No") << true;
    QTest::newRow("saved text") << false;
}

void TestDocumentCommands::cancellingTheOpenDialogKeepsTextAndFlag() {
    QFETCH(bool, modifiedBefore);
    Form1Fixture f;
    f.Type(QStringLiteral("書きかけ"));
    // Typing has set the flag, so it is set by hand here to make the row with saved text.
    f.state.Modified = modifiedBefore;
    f.dialogs.answers = {MsgResult::No};
    f.dialogs.openPaths = {QString()};
    QTest::mouseClick(f.form->Command2, Qt::LeftButton);
    QCOMPARE(f.dialogs.openFilters.size(), 1);
    QCOMPARE(f.dialogs.asked.size(), modifiedBefore ? 1 : 0);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("書きかけ"));
    QCOMPARE(f.state.Modified, modifiedBefore);

    // A later Exit still asks when the text was unsaved.
    f.dialogs.answers = {MsgResult::Cancel};
    QTest::mouseClick(f.form->Command6, Qt::LeftButton);
    // The list of questions keeps growing over the test: one from Open and one from Exit make 2.
    // In the saved row Exit has nothing to ask, so the program ends.
    QCOMPARE(f.dialogs.asked.size(), modifiedBefore ? 2 : 0);
    QCOMPARE(f.form->HasEnded(), !modifiedBefore);
}

// A failed open says which file and what went wrong.
void TestDocumentCommands::openFailureSaysWhichFileAndKeepsTheText() {
    Form1Fixture f;
    f.Type(QStringLiteral("書きかけ"));
    const QString missing = f.Path(QStringLiteral("ない.txt"));
    // No gets past the save question, and Ok closes the error box that follows.
    f.dialogs.answers = {MsgResult::No, MsgResult::Ok};
    f.dialogs.openPaths = {missing};
    QTest::mouseClick(f.form->Command2, Qt::LeftButton);
    QCOMPARE(f.dialogs.asked.size(), 2);
    const AskedBox& box = f.dialogs.asked.last();
    QVERIFY2(box.prompt.contains(missing), qPrintable(box.prompt));
    QVERIFY2(box.prompt.contains(QStringLiteral("見つからん")), qPrintable(box.prompt));
    QCOMPARE(box.icon, MsgIcon::Critical);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    // Answering No does not discard the text by itself. It is replaced only when the file could be
    // read, so a failed open leaves both text and flag.
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("書きかけ"));
    QVERIFY(f.state.Modified);
}

void TestDocumentCommands::openOfUndecodableBytesTellsHowManyPlaces() {
    Form1Fixture f;
    const QString path = f.Path(QStringLiteral("bad.txt"));
    // A lone 0xFF, then a lead byte with no trail byte at the end.
    QVERIFY(WriteBytes(path, Cp932Bytes(QStringLiteral("あ")) + "\xFF" +
                                 Cp932Bytes(QStringLiteral("い")) + "\x82"));
    f.dialogs.openPaths = {path};
    f.dialogs.answers = {MsgResult::Ok};
    QTest::mouseClick(f.form->Command2, Qt::LeftButton);
    // In bytes the file is 82 A0 FF 82 A2 82. The FF and the closing 82 each become one U+FFFD,
    // which gives the 2 places named in the message, while the い after the FF is still read
    // properly.
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("あ\uFFFDい\uFFFD"));
    QVERIFY(!f.state.Modified);
    QCOMPARE(f.dialogs.asked.size(), 1);
    const QString prompt = f.dialogs.asked.first().prompt;
    QVERIFY2(prompt.contains(path) && prompt.contains(QStringLiteral("2 か所")),
             qPrintable(prompt));
}

void TestDocumentCommands::saveWithNothingChangedShowsNoDialog() {
    Form1Fixture f;
    f.form->Text1->setPlainText(QStringLiteral("開いた文"));
    f.state.Modified = false;
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    QVERIFY(f.dialogs.saveFilters.isEmpty());
    QVERIFY(f.dialogs.asked.isEmpty());
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files).size(), 1);  // the dictionary only
}

void TestDocumentCommands::saveWritesCp932WithCrLf() {
    Form1Fixture f;
    // The text already ends in a line end and Save adds its own, so the file closes with two CR LF
    // pairs.
    f.Type(QStringLiteral("広島\nｶﾅA～\n"));
    const QString path = f.Path(QStringLiteral("出力.txt"));
    f.dialogs.savePaths = {path};
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    // The literal below is split before the A because A is a hex digit and would otherwise be read
    // as part of the \xC5 escape.
    QCOMPARE(f.dialogs.saveFilters, QStringList{kFilter});
    // 広 8D4C, 島 93 87, ｶ B6, ﾅ C5, ～ 81 60
    QCOMPARE(ReadBytes(path), QByteArray("\x8D\x4C\x93\x87\r\n\xB6\xC5"
                                         "A\x81\x60\r\n\r\n"));
    QVERIFY(!f.state.Modified);
    QVERIFY(f.dialogs.asked.isEmpty());
}

// The rows differ in what the box does not show: the kind of line end, whether the last line has
// one, the encoding, and the BOM. Save has to write these back as they were read, so they must be
// remembered from the open.
void TestDocumentCommands::openEditBackAndSaveOverWritesTheSameBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF, none at the end") << Cp932Bytes(QStringLiteral("一\r\n二"));
    QTest::newRow("CR LF at the end") << Cp932Bytes(QStringLiteral("一\r\n二\r\n"));
    QTest::newRow("LF") << Cp932Bytes(QStringLiteral("一\n二\n"));
    QTest::newRow("lone CR") << Cp932Bytes(QStringLiteral("一\r二\r"));
    QTest::newRow("UTF-8") << QStringLiteral("日本語の文\n二行目\n").toUtf8();
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("一\r\n").toUtf8();
}

// Typed and taken back, so the text is marked changed but is what was opened.
void TestDocumentCommands::openEditBackAndSaveOverWritesTheSameBytes() {
    QFETCH(QByteArray, bytes);
    Form1Fixture f;
    const QString path = f.Path(QStringLiteral("a.txt"));
    QVERIFY(WriteBytes(path, bytes));
    f.dialogs.openPaths = {path};
    QTest::mouseClick(f.form->Command2, Qt::LeftButton);
    const QString opened = f.form->Text1->toPlainText();
    f.form->Text1->moveCursor(QTextCursor::End);
    f.Type(QStringLiteral("x"));
    QTest::keyClick(f.form->Text1, Qt::Key_Backspace);
    QCOMPARE(f.form->Text1->toPlainText(), opened);
    // The flag does not follow the text back. Without it Save would show no dialog and write
    // nothing, and the byte check below would pass on an untouched file.
    QVERIFY(f.state.Modified);
    f.dialogs.savePaths = {path};
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    QCOMPARE(f.dialogs.saveSuggestions, QStringList{path});
    QCOMPARE(ReadBytes(path), bytes);
    QVERIFY(!f.state.Modified);
    QVERIFY(f.dialogs.asked.isEmpty());
}

// A failed save says which file and what went wrong, and the text stays unsaved.
void TestDocumentCommands::saveFailureSaysWhichFileAndKeepsModified() {
    Form1Fixture f;
    f.Type(QStringLiteral("文"));
    const QString path = f.Path(QStringLiteral("no such folder/out.txt"));
    f.dialogs.savePaths = {path};
    f.dialogs.answers = {MsgResult::Ok};
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    QCOMPARE(f.dialogs.asked.size(), 1);
    QVERIFY2(f.dialogs.asked.first().prompt.contains(path),
             qPrintable(f.dialogs.asked.first().prompt));
    QCOMPARE(f.dialogs.asked.first().icon, MsgIcon::Critical);
    QVERIFY(f.state.Modified);
    QVERIFY(!QFileInfo::exists(path));
}

// The target is replaced only once the whole new file is written.
void TestDocumentCommands::failedSaveLeavesThePreviousFileWhole() {
    Form1Fixture f;
    const QString path = f.Path(QStringLiteral("keep.txt"));
    const QByteArray before = Cp932Bytes(QStringLiteral("前の版\r\n"));
    QVERIFY(WriteBytes(path, before));
    // Setting the text from code marks it modified, as typing does, so Save goes ahead. At two
    // bytes a character in code page 932, 20000 characters make 40000 bytes, far beyond the 4096
    // allowed below.
    f.form->Text1->setPlainText(QString(20000, QChar(u'長')));
    f.dialogs.savePaths = {path};
    f.dialogs.answers = {MsgResult::Ok};
    {
        // The limit holds for the click alone; it is lifted at the end of the block, before the
        // checks run.
        const FileSizeLimit limit(4096);
        QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    }
    QCOMPARE(f.dialogs.asked.size(), 1);
    const QString prompt = f.dialogs.asked.first().prompt;
    QVERIFY2(prompt.contains(path), qPrintable(prompt));
    // The system's reason in words, and its own text; never a bare "Unknown error".
    QVERIFY2(prompt.contains(QStringLiteral("ファイルが大きすぎるけぇ")), qPrintable(prompt));
    QVERIFY2(prompt.contains(QString::fromStdString(SystemReasonInDialect(EFBIG))),
             qPrintable(prompt));
    // The C library's own wording must not show; the reason comes from SystemReasonInDialect.
    QVERIFY2(!prompt.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(prompt));
    QVERIFY2(!prompt.contains(QStringLiteral("Unknown error")), qPrintable(prompt));
    QCOMPARE(ReadBytes(path), before);
    // The two files counted next are keep.txt and the dictionary that the fixture puts in the
    // folder.
    QVERIFY(f.state.Modified);
    // No temporary left behind, hidden or not.
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Characters the code page cannot hold are not turned into "?" unasked.
void TestDocumentCommands::unmappableCharactersAskBeforeSaving() {
    Form1Fixture f;
    f.Type(QStringLiteral("笑顔😀と〜"));  // U+1F600 and U+301C have no code in 932
    f.dialogs.chosen = {kDontSave};
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    QCOMPARE(f.dialogs.asked.size(), 1);
    const AskedBox& box = f.dialogs.asked.first();
    // The count is of characters, not of QString units: the emoji takes two UTF-16 units and 〜
    // one, yet the message says 2.
    QVERIFY2(box.prompt.contains(QStringLiteral("2 個")), qPrintable(box.prompt));
    QCOMPARE(box.answers, QStringList({kSaveWithQuestionMarks, kSaveAsUtf8, kDontSave}));
    QCOMPARE(box.defaultAnswer, 0);
    // The question comes before the file dialog, so after kDontSave no path is asked for.
    QVERIFY(f.dialogs.saveFilters.isEmpty());
    QVERIFY(f.state.Modified);

    // And as the answer inside the save question, not saving abandons the New.
    f.dialogs.answers = {MsgResult::Yes};
    f.dialogs.chosen = {kDontSave};
    QTest::mouseClick(f.form->Command1, Qt::LeftButton);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("笑顔😀と〜"));
    QVERIFY(f.state.Modified);
}

void TestDocumentCommands::unmappableCharactersSavedAsQuestionMarksWhenConfirmed() {
    Form1Fixture f;
    f.Type(QStringLiteral("笑😀"));
    const QString path = f.Path(QStringLiteral("q.txt"));
    f.dialogs.chosen = {kSaveWithQuestionMarks};
    f.dialogs.savePaths = {path};
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    // The emoji is a surrogate pair in the QString but becomes one question mark, and the usual CR
    // LF is added at the end.
    QCOMPARE(ReadBytes(path), Cp932Bytes(QStringLiteral("笑")) + "?\r\n");
    QVERIFY(!f.state.Modified);
    // The box shows what the file holds; one undo brings the characters back
    // as a change still to save.
    QCOMPARE(TextOf(f.form->Text1), QStringLiteral("笑?"));
    f.form->Text1->undo();
    QCOMPARE(TextOf(f.form->Text1), QStringLiteral("笑😀"));
    QVERIFY(f.state.Modified);
}

// Lost characters among many lines, in a long line and next to a "?" of the
// text's own: only they change, and the cursor stays where it was.
void TestDocumentCommands::lossySaveShowsTheSavedTextInOneStep() {
    Form1Fixture f;
    // Five units a line, 9000 times, puts 45000 units in front of the first lost character. Each
    // line has its own question mark, so a replacement that looked for question marks would hit
    // the wrong ones.
    const QString kept = QStringLiteral("行です?\n").repeated(9000);
    const QString text =
        kept + QStringLiteral("笑😀〜") + QString(10000, QChar(u'あ')) + QStringLiteral("♪\n終わり");
    const QString path = f.Path(QStringLiteral("多い.txt"));
    WriteBytes(path, text.toUtf8());
    f.dialogs.openPaths = {path};
    f.form->Command2_Click();
    QCOMPARE(TextOf(f.form->Text1), text);
    // Saved as Shift_JIS through a new text's format: Save As of a copy.
    f.form->Command1_Click();
    // After New the UTF-8 format no longer applies. Had it stayed, every character could be saved
    // and the question below would not come up.
    QVERIFY(!f.state.Modified);
    // Pasted, so the lines are grouped and the long one cut, as when opened.
    QApplication::clipboard()->setText(text);
    f.form->Text1->paste();
    // The text has 9002 lines, so fewer than 9000 blocks shows that several lines share a block.
    // The replacement has to find its places in that layout.
    QVERIFY(f.form->Text1->document()->blockCount() < 9000);
    QTextCursor cursor(f.form->Text1->document());
    // Position 100 lies well before the first lost character, so replacing in place leaves it
    // alone. Setting the whole text anew would send the cursor to the start and clear the undo
    // history.
    cursor.setPosition(100);
    f.form->Text1->setTextCursor(cursor);
    f.dialogs.chosen = {kSaveWithQuestionMarks};
    f.dialogs.savePaths = {f.Path(QStringLiteral("写し.txt"))};
    f.form->Command3_Click();
    QVERIFY(!f.state.Modified);
    // The emoji and 〜 become one question mark each, which makes the text one unit shorter; ♪ has
    // a code in 932 and stays.
    const QString saved =
        kept + QStringLiteral("笑??") + QString(10000, QChar(u'あ')) + QStringLiteral("♪\n終わり");
    QCOMPARE(TextOf(f.form->Text1), saved);
    QCOMPARE(f.form->Text1->textCursor().position(), 100);
    // One undo has to bring back both characters, so their replacements must form a single undo
    // step.
    f.form->Text1->undo();
    QCOMPARE(TextOf(f.form->Text1), text);
}

void TestDocumentCommands::exitWithoutChangesEndsAtOnce() {
    Form1Fixture f;
    f.form->show();
    // Connected before the click, or the signal would be missed. The count of 1 shows that ending
    // is announced once.
    QSignalSpy ended(f.form.get(), &Form1::ProgramEnded);
    QTest::mouseClick(f.form->Command6, Qt::LeftButton);
    QVERIFY(f.dialogs.asked.isEmpty());
    QVERIFY(f.form->HasEnded());
    QCOMPARE(ended.size(), 1);
    QVERIFY(!f.form->isVisible());
}

void TestDocumentCommands::exitAnsweredNoEndsWithoutWriting() {
    Form1Fixture f;
    f.Type(QStringLiteral("捨てる文"));
    f.dialogs.answers = {MsgResult::No};
    QTest::mouseClick(f.form->Command6, Qt::LeftButton);
    QVERIFY(f.form->HasEnded());
    QVERIFY(!f.state.Modified);
    QVERIFY(f.dialogs.saveFilters.isEmpty());
}

void TestDocumentCommands::exitCancelledKeepsTheProgram() {
    Form1Fixture f;
    f.form->show();
    f.Type(QStringLiteral("書きかけ"));
    f.dialogs.answers = {MsgResult::Cancel};
    QTest::mouseClick(f.form->Command6, Qt::LeftButton);
    QVERIFY(!f.form->HasEnded());
    QVERIFY(f.form->isVisible());
    QVERIFY(f.state.Modified);
}

// The window's own close control asks like Exit.
void TestDocumentCommands::closeControlBehavesLikeExit_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<bool>("ends");
    // Ok is only a filler here, since no question is asked.
    QTest::newRow("nothing to save") << false << MsgResult::Ok << true;
    QTest::newRow("No") << true << MsgResult::No << true;
    QTest::newRow("Cancel") << true << MsgResult::Cancel << false;
}

void TestDocumentCommands::closeControlBehavesLikeExit() {
    QFETCH(bool, modified);
    QFETCH(MsgResult, answer);
    QFETCH(bool, ends);
    Form1Fixture f;
    f.form->show();
    f.Type(QStringLiteral("文"));
    f.state.Modified = modified;
    f.dialogs.answers = {answer};
    // close() returns whether the window accepted the close, so the answer Cancel has to reach it
    // as a refusal.
    QCOMPARE(f.form->close(), ends);
    QCOMPARE(f.dialogs.asked.size(), modified ? 1 : 0);
    QCOMPARE(f.form->HasEnded(), ends);
    QCOMPARE(f.form->isVisible(), !ends);
}

void TestDocumentCommands::endingTakesTheAboutDialogAlong() {
    Form1Fixture f;
    f.form->show();
    QTest::mouseClick(f.form->Command5, Qt::LeftButton);
    // A QPointer turns null when its widget is destroyed, so the checks after closing can read it
    // whether the dialog is gone or still waiting.
    QPointer<QWidget> about = f.form->About();
    QVERIFY(about && about->isVisible());
    QVERIFY(f.form->close());
    QVERIFY(!about || !about->isVisible());
    QTRY_VERIFY(!about);  // destroyed once the loop runs
}

QTEST_MAIN(TestDocumentCommands)
#include "form1_commands_test.moc"
