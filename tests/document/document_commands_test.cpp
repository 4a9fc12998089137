// The document commands over a fake text box and scripted dialogs: what they
// read, what they write back, and the questions they ask.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "document/DocumentCommands.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeDocumentView.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;

// Turns a QString into UTF-8 so that a failed check can print the prompt.
std::string Q8(const QString& s) { return s.toStdString(); }

// Each test gets a new fixture, so the document state, scripted answers and files start afresh. A
// test fills the dialog script, runs a command, then compares the questions asked, the state and
// the bytes on disk.
class DocumentCommandsTest : public ::testing::Test {
  protected:
    // The folder and the files in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
    Module1 state;
    test::FakeDialogs dialogs;
    test::FakeDocumentView view{state};
    // Holds on to the three members above, so it has to be declared after them: members are built
    // in this order and destroyed in reverse.
    DocumentCommands commands{state, dialogs, view};

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Replaces the whole content, since WriteOnly truncates. A failed ASSERT here leaves only this
    // helper, so the calling test goes on.
    static void Write(const QString& path, const std::string& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // A file that cannot be opened reads as a marker text, so a missing file fails a comparison
    // with real content but still equals itself before and after a save.
    static std::string Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString()
                                              : std::string("<none>");
    }
};

// The user opens a file, makes a change and takes it back, and saves over it.
TEST_F(DocumentCommandsTest, OpenEditBackAndSaveOverTheFileWritesItsBytes) {
    // The passes share one path and one document. This works because each save clears Modified, so
    // the next Open has no unsaved text to ask about.
    for (const std::string& bytes :
         {Sjis("一\r\n二"), Sjis("一\n二\n"), Sjis("一\r二\r"), std::string("\xEF\xBB\xBF一\n"),
          std::string("日本語のUTF-8\r\n"), std::string("\xED\x40\x87\x90\r\n"),
          Sjis("一\r\n二\n三\r四\r\r\n")}) {
        const QString path = Path(QStringLiteral("a.txt"));
        Write(path, bytes);
        dialogs.openPaths = {path};
        commands.Open();
        ASSERT_FALSE(state.Modified);
        view.Edit(view.text + QStringLiteral("x"));
        // The text is equal to the opened one again, but it went through two edits. The save must
        // therefore go by the content and not by whether an edit took place.
        view.Edit(view.text.chopped(1));
        dialogs.savePaths = {path};
        EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
        EXPECT_EQ(Read(path), bytes);
        EXPECT_EQ(dialogs.saveSuggestions.last(), path);
        EXPECT_FALSE(state.Modified);
    }
    // Checked once after the loop, so it covers all the passes: a save that changes nothing asks
    // nothing.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_FALSE(dialogs.exhausted);
}

TEST_F(DocumentCommandsTest, NewTextIsSavedAsCp932WithCrLf) {
    // An opened UTF-8 LF document first: New must forget its format.
    const QString utf8 = Path(QStringLiteral("u.txt"));
    Write(utf8, "日本語\n");
    dialogs.openPaths = {utf8};
    commands.Open();
    commands.New();
    view.Edit(QStringLiteral("広島\nｶﾅ"));
    const QString path = Path(QStringLiteral("new.txt"));
    dialogs.savePaths = {path};
    commands.Save();
    // With the UTF-8 file's format left in place these would be UTF-8 bytes with LF.
    EXPECT_EQ(Read(path), Sjis("広島\r\nｶﾅ\r\n"));
}

TEST_F(DocumentCommandsTest, SaveProposesTheLastFileOrItsFolder) {
    view.Edit(QStringLiteral("a"));
    // An empty path stands for a save dialog that was cancelled, so the text stays unsaved and the
    // Open below has to ask about it.
    dialogs.savePaths = {QString()};
    commands.Save();
    EXPECT_EQ(dialogs.saveSuggestions.value(0), QString());  // nothing opened or saved yet

    const QString opened = Path(QStringLiteral("opened.txt"));
    Write(opened, "x");
    // Answers the question about the unsaved text. No lets the open go on without saving.
    dialogs.answers = {MsgResult::No};
    dialogs.openPaths = {opened};
    commands.Open();
    view.Edit(QStringLiteral("b"));
    const QString saved = Path(QStringLiteral("saved.txt"));
    dialogs.savePaths = {saved};
    commands.Save();
    // The suggestions pile up over the whole test, so the index is the number of the save: 0 for
    // the first, 1 for this one.
    EXPECT_EQ(dialogs.saveSuggestions.value(1), opened);

    view.Edit(QStringLiteral("c"));
    dialogs.savePaths = {QString()};
    commands.Save();
    // A save under a new name moves the document there, so this is the saved file and not the
    // opened one.
    EXPECT_EQ(dialogs.saveSuggestions.value(2), saved);

    dialogs.answers = {MsgResult::No};
    commands.New();
    view.Edit(QStringLiteral("d"));
    dialogs.savePaths = {QString()};
    commands.Save();
    EXPECT_EQ(dialogs.saveSuggestions.value(3), dir.path());  // a new text: the folder only
}

TEST_F(DocumentCommandsTest, Utf8DocumentIsSavedAsUtf8WithoutAskingAboutLosses) {
    const QString path = Path(QStringLiteral("u.txt"));
    Write(path, "日本語\n");
    dialogs.openPaths = {path};
    commands.Open();
    EXPECT_EQ(commands.Format().encoding, TextEncoding::Utf8);
    // Holds characters that code page 932 lacks, which would bring up a question if the document
    // were not UTF-8.
    view.Edit(QStringLiteral("笑顔😀〜\n日本語"));
    dialogs.savePaths = {path};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    // The final newline is not in the edited text. It comes from the format of the opened file,
    // which ended in one.
    EXPECT_EQ(Read(path), "笑顔😀〜\n日本語\n");
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(DocumentCommandsTest, Cp932QuestionNamesTheCharactersThatWouldBeLost) {
    // Three places would be lost, but only two different characters. The prompt counts the places
    // and names each character once, in the order they first appear.
    view.Edit(QStringLiteral("笑顔😀と〜、😀"));
    dialogs.chosen = {kDontSave};
    EXPECT_EQ(commands.Save(), SaveOutcome::NotSaved);
    ASSERT_EQ(dialogs.asked.size(), 1);
    const QString prompt = dialogs.asked.first().prompt;
    EXPECT_TRUE(prompt.contains(QStringLiteral("3 個"))) << Q8(prompt);
    EXPECT_TRUE(prompt.contains(QStringLiteral("「😀」(U+1F600)「〜」(U+301C)"))) << Q8(prompt);
    EXPECT_FALSE(prompt.contains(QStringLiteral("など"))) << Q8(prompt);
    EXPECT_EQ(dialogs.asked.first().answers,
              QStringList({kSaveWithQuestionMarks, kSaveAsUtf8, kDontSave}));
    // The question comes before the save dialog, so declining it means no file name is ever asked
    // for.
    EXPECT_TRUE(dialogs.saveFilters.isEmpty());
    EXPECT_TRUE(state.Modified);

    // More than are named: the list says there are others.
    view.Edit(QStringLiteral("①②😀〜éàü🍣"));
    dialogs.chosen = {kDontSave};
    commands.Save();
    const QString longer = dialogs.asked.last().prompt;
    EXPECT_TRUE(longer.contains(QStringLiteral("6 個"))) << Q8(longer);
    EXPECT_TRUE(longer.contains(QStringLiteral("(U+00FC)など"))) << Q8(longer);
    EXPECT_FALSE(longer.contains(QStringLiteral("🍣"))) << Q8(longer);
}

TEST_F(DocumentCommandsTest, OpenFileAsksTheSaveQuestionFirst) {
    const QString path = Path(QStringLiteral("dropped.txt"));
    Write(path, Sjis("落とした文\r\n"));
    view.Edit(QStringLiteral("書きかけ"));
    // Cancel must stop before the file is read into the box: both the text and its unsaved mark
    // stay.
    dialogs.answers = {MsgResult::Cancel};
    commands.OpenFile(path);
    EXPECT_EQ(view.text, QStringLiteral("書きかけ"));
    EXPECT_TRUE(state.Modified);

    dialogs.answers = {MsgResult::No};
    commands.OpenFile(path);
    EXPECT_EQ(view.text, QStringLiteral("落とした文"));
    EXPECT_FALSE(state.Modified);
    // A file opened this way becomes the document's file just as one picked in the dialog does.
    EXPECT_EQ(commands.Path(), path);
    // One question for each of the two calls. The refused first call does not spare the second
    // from asking.
    EXPECT_EQ(dialogs.asked.size(), 2);
    EXPECT_TRUE(dialogs.openFilters.isEmpty());  // no open dialog
}

TEST_F(DocumentCommandsTest, OpenFileThatCannotBeReadSaysWhyAndKeepsTheText) {
    view.Edit(QStringLiteral("書きかけ"));
    // Cleared so that the save question does not come first, leaving the error message as the only
    // box.
    state.Modified = false;
    const QString missing = Path(QStringLiteral("ない.txt"));
    dialogs.answers = {MsgResult::Ok};
    commands.OpenFile(missing);
    ASSERT_EQ(dialogs.asked.size(), 1);
    const test::AskedBox& box = dialogs.asked.first();
    EXPECT_TRUE(box.prompt.contains(missing)) << Q8(box.prompt);
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("見つからん"))) << Q8(box.prompt);
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(view.text, QStringLiteral("書きかけ"));
    // It was false before the call: after a failed open the text that stays in the box counts as
    // unsaved.
    EXPECT_TRUE(state.Modified);
    EXPECT_TRUE(commands.Path().isEmpty());
}

TEST_F(DocumentCommandsTest, YesToTheSaveQuestionDuringAConversionSaysSavingWaits) {
    view.Edit(QStringLiteral("変換中の文"));
    state.Converting = true;
    // Used in order: Yes to the save question, then Ok to the notice that saving has to wait.
    dialogs.answers = {MsgResult::Yes, MsgResult::Ok};
    // False means that the exit is called off. The unsaved text would be lost if Yes were taken as
    // done.
    EXPECT_FALSE(commands.Exit());
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1].prompt, kSaveWaitsForConversion);
    EXPECT_EQ(dialogs.asked[1].buttons, MsgButtons::Ok);
    // No save dialog may open while the conversion runs, since the text could still change under
    // it.
    EXPECT_TRUE(dialogs.saveFilters.isEmpty());
    EXPECT_TRUE(state.Modified);

    // Once the conversion is over the same answer saves and goes on.
    state.Converting = false;
    dialogs.answers = {MsgResult::Yes};
    dialogs.savePaths = {Path(QStringLiteral("after.txt"))};
    EXPECT_TRUE(commands.Exit());
    EXPECT_EQ(Read(Path(QStringLiteral("after.txt"))), Sjis("変換中の文\r\n"));
}

TEST_F(DocumentCommandsTest, UndecodableNoticeNamesTheEncoding) {
    const QString path = Path(QStringLiteral("bad.txt"));
    Write(path, Sjis("あ") + "\xFF");
    dialogs.openPaths = {path};
    dialogs.answers = {MsgResult::Ok};
    commands.Open();
    ASSERT_EQ(dialogs.asked.size(), 1);
    const QString prompt = dialogs.asked.first().prompt;
    // The one stray 0xFF makes one place. The message uses the name Shift_JIS for what the code
    // calls Cp932.
    EXPECT_TRUE(prompt.contains(path) &&
                prompt.contains(QStringLiteral("Shift_JIS で読めん所が 1 か所")))
        << Q8(prompt);
    // The replacement character shown in the box is not an edit by the user.
    EXPECT_FALSE(state.Modified);
}

// A read-only file is not replaced behind the user's back: the message says
// so, the file keeps its bytes and the text stays unsaved for another name.
TEST_F(DocumentCommandsTest, SavingOverAReadOnlyFileSaysSoAndKeepsIt) {
    const QString path = Path(QStringLiteral("読み取り専用.txt"));
    Write(path, Sjis("元の文\r\n"));
    // Takes away write permission from the file but not from the folder. On POSIX systems
    // replacing a file by renaming needs only the folder's permission, so a save done that way has
    // to look at the file's own mode first.
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    view.Edit(QStringLiteral("新しい文"));
    dialogs.savePaths = {path};
    dialogs.answers = {MsgResult::Ok};
    EXPECT_EQ(commands.Save(), SaveOutcome::NotSaved);
    ASSERT_EQ(dialogs.asked.size(), 1);
    const QString prompt = dialogs.asked.first().prompt;
    EXPECT_TRUE(prompt.contains(path) && prompt.contains(QStringLiteral("読み取り専用")) &&
                prompt.contains(QStringLiteral("そのまま")))
        << Q8(prompt);
    EXPECT_EQ(dialogs.asked.first().icon, MsgIcon::Critical);
    EXPECT_EQ(Read(path), Sjis("元の文\r\n"));
    // Still unsaved, so the second save below has the text to write under the other name.
    EXPECT_TRUE(state.Modified);

    const QString other = Path(QStringLiteral("別の名前.txt"));
    dialogs.savePaths = {other};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    EXPECT_EQ(Read(other), Sjis("新しい文\r\n"));
}

// Saving over a name that is a link to a link writes the last file and
// keeps both links.
TEST_F(DocumentCommandsTest, SavingThroughAChainOfLinksWritesItsEnd) {
    const QString a = Path(QStringLiteral("a.txt"));
    const QString b = Path(QStringLiteral("b.txt"));
    const QString c = Path(QStringLiteral("c.txt"));
    Write(c, Sjis("古い\r\n"));
    // The second argument is the name of the new link, so b points to c, and then a points to b.
    ASSERT_TRUE(QFile::link(c, b));
    ASSERT_TRUE(QFile::link(b, a));
    dialogs.openPaths = {a};
    commands.Open();
    view.Edit(QStringLiteral("新しい"));
    dialogs.savePaths = {a};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    // Written to the end of the chain, with the CR LF that c had when it was opened through a.
    EXPECT_EQ(Read(c), Sjis("新しい\r\n"));
    // Renaming a new file over a would turn the link into an ordinary file and leave c as it was.
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_TRUE(QFileInfo(b).isSymLink());

    QFile::remove(c);
    // With c gone and put back as a link to a, following the chain goes from a to b to c and round
    // again, so the search for its end has to stop by itself.
    ASSERT_TRUE(QFile::link(a, c));  // a loop
    dialogs.savePaths = {a};
    dialogs.answers = {MsgResult::Ok};
    view.Edit(QStringLiteral("もう一度"));
    EXPECT_EQ(commands.Save(), SaveOutcome::NotSaved);
    // The first save asked nothing, so this one box is the message about the loop.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked.first().prompt.contains(QStringLiteral("リンクがぐるぐる")))
        << Q8(dialogs.asked.first().prompt);
    EXPECT_TRUE(state.Modified);
}

// A real edit: the lines left alone keep their line ends, and a character
// typed anew takes the code the file used for it.
TEST_F(DocumentCommandsTest, SavingAnEditKeepsWhatTheFileHadWhereItCan) {
    const QString path = Path(QStringLiteral("mixed.txt"));
    // Four lines with three kinds of line end and none after the last, and a first character
    // written with the second of its two possible codes.
    Write(path, "\xED\x40\r\n" + Sjis("二\n三\r\r\n四"));
    dialogs.openPaths = {path};
    commands.Open();
    ASSERT_EQ(view.text, QStringLiteral("纊\n二\n三\n四"));
    view.Edit(QStringLiteral("纊\n二と纊\n三\n四"));
    dialogs.savePaths = {path};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    // Only the second line changed. It keeps its LF, and the character added to it is written as
    // 0xED 0x40 as in the first line, not as the 0xFA 0x5C a new text would get.
    EXPECT_EQ(Read(path), "\xED\x40\r\n" + Sjis("二と") + "\xED\x40\n" + Sjis("三\r\r\n四"));
}

// Places that are not text open as 「\uFFFD」 with a notice; the file keeps
// their bytes when it is saved back.
TEST_F(DocumentCommandsTest, UndecodableBytesSurviveOpenEditBackAndSave) {
    for (const std::string& bytes :
         {std::string("UTF-8 \xED\xA0\x80 のサロゲート\n"), Sjis("あ") + "\xFF\r\n" + Sjis("い")}) {
        const QString path = Path(QStringLiteral("bad.txt"));
        Write(path, bytes);
        dialogs.openPaths = {path};
        dialogs.answers = {MsgResult::Ok};
        commands.Open();
        ASSERT_EQ(dialogs.asked.size(), 1);
        // Both inputs count one place: the surrogate's three bytes are taken together, and the
        // other file has a single bad byte.
        EXPECT_TRUE(dialogs.asked.first().prompt.contains(QStringLiteral("1 か所")))
            << Q8(dialogs.asked.first().prompt);
        view.Edit(view.text + QStringLiteral("x"));
        view.Edit(view.text.chopped(1));
        dialogs.savePaths = {path};
        // No answer is scripted for a question about losses. The replacement character has no code
        // in code page 932, but its line is unchanged and goes back as the bytes it had.
        EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
        EXPECT_EQ(Read(path), bytes);
        // The record grows over the passes, and the next one expects exactly one box again.
        dialogs.asked.clear();
    }
}

// Another program or window wrote over the file, or took it away, after the
// window read it or last saved it: the save asks before it writes.
TEST_F(DocumentCommandsTest, ChangedOnDiskAsksBeforeOverwriting) {
    const QString path = Path(QStringLiteral("共有.txt"));
    // A way the file can change between Open and Save. gone tells a deleted file from a changed
    // one, as the two get different answers and a different default.
    struct Case {
        const char* name;
        std::function<void()> meanwhile;  // what happens to the file behind the window
        bool gone;
    };
    const Case cases[] = {
        {"rewritten in place, same size, same second",
         [&] {
             Write(path, Sjis("別の\r\n"));
             QFile file(path);
             // ReadWrite leaves the content alone. The file has to be open for setFileTime to
             // work.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Two quick writes can end up with the same time where the file system stores it
             // coarsely. Setting it a second ahead makes it differ from the time seen at Open.
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(1),
                                          QFileDevice::FileModificationTime));
         },
         false},
        {"grown", [&] { Write(path, Sjis("書き足された文\r\n")); }, false},
        {"replaced by another file",
         [&] {
             // The new file has the same bytes as the opened one, so comparing content alone would
             // not notice it. It still has to bring up the question.
             const QString other = Path(QStringLiteral("other.txt"));
             Write(other, Sjis("最初の\r\n"));
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(other, path));
         },
         false},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(path)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the file back for this pass, whatever the case before did to it.
        Write(path, Sjis("最初の\r\n"));
        dialogs.openPaths = {path};
        commands.Open();
        view.Edit(QStringLiteral("この窓の文"));
        c.meanwhile();
        // Taken after the change, so that the later checks compare with what the others left. For
        // the deleted case it is the marker for a missing file, which shows that nothing was
        // created.
        const std::string theirs = Read(path);

        // Not saving leaves their file and our text as they are.
        dialogs.asked.clear();
        dialogs.savePaths = {path};
        dialogs.chosen = {kDontSave};
        EXPECT_EQ(commands.Save(), SaveOutcome::NotSaved);
        ASSERT_EQ(dialogs.asked.size(), 1);
        const test::AskedBox box = dialogs.asked.first();
        EXPECT_TRUE(box.prompt.contains(path)) << Q8(box.prompt);
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("この窓で開いた後で"))) << Q8(box.prompt);
        EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("どうするんかいの？"))) << Q8(box.prompt);
        EXPECT_EQ(box.answers,
                  QStringList({c.gone ? kSaveHereAgain : kOverwrite, kSaveElsewhere, kDontSave}));
        // An index into the answers above: saving here again when the file is gone, saving
        // elsewhere when it was changed.
        EXPECT_EQ(box.defaultAnswer, c.gone ? 0 : 1);  // Enter never loses their change
        EXPECT_EQ(Read(path), theirs);
        EXPECT_TRUE(state.Modified);

        // Elsewhere: the save dialog again, from the same file.
        const QString elsewhere = Path(QStringLiteral("別名.txt"));
        // Two dialogs are expected. The first picks the changed file and leads to the question,
        // and the answer to that opens the second, which gets the other name.
        dialogs.savePaths = {path, elsewhere};
        dialogs.chosen = {kSaveElsewhere};
        EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
        EXPECT_EQ(dialogs.saveSuggestions.last(), path);
        EXPECT_EQ(Read(path), theirs);
        EXPECT_EQ(Read(elsewhere), Sjis("この窓の文\r\n"));
        // From now on the document belongs to the other file, so later saves are compared with
        // that one.
        EXPECT_EQ(commands.Path(), QFileInfo(elsewhere).absoluteFilePath());
        // Frees the name, so the next pass saves to a file that does not exist yet.
        ASSERT_TRUE(QFile::remove(elsewhere));
        EXPECT_FALSE(dialogs.exhausted);
    }
}

TEST_F(DocumentCommandsTest, OverwriteAnswerWritesAndLaterSavesAskNothing) {
    const QString path = Path(QStringLiteral("共有.txt"));
    Write(path, Sjis("最初の\r\n"));
    dialogs.openPaths = {path};
    commands.Open();
    view.Edit(QStringLiteral("この窓の文"));
    // Stands in for another window writing between this window's Open and its Save.
    Write(path, Sjis("ほかの窓の文\r\n"));
    dialogs.savePaths = {path};
    dialogs.chosen = {kOverwrite};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    EXPECT_EQ(Read(path), Sjis("この窓の文\r\n"));
    EXPECT_FALSE(state.Modified);
    // What this window wrote is what it compares with next.
    view.Edit(QStringLiteral("もう一度"));
    dialogs.savePaths = {path};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    // Still the one question from the first save. Without taking note of its own write, the window
    // would see its own change as someone else's.
    EXPECT_EQ(dialogs.asked.size(), 1);
    // Changed after that save, the question says so.
    Write(path, Sjis("また別の\r\n"));
    view.Edit(QStringLiteral("三度目"));
    dialogs.savePaths = {path};
    dialogs.chosen = {kDontSave};
    EXPECT_EQ(commands.Save(), SaveOutcome::NotSaved);
    ASSERT_EQ(dialogs.asked.size(), 2);
    // The wording depends on the last time the window touched the file: here a save, where the
    // test before this one expects the words for an open.
    EXPECT_TRUE(dialogs.asked.last().prompt.contains(QStringLiteral("この窓で保存した後で")));
    EXPECT_FALSE(dialogs.exhausted);
}

// Two windows on one file: the second's save finds the first's.
TEST_F(DocumentCommandsTest, SecondWindowsSaveFindsTheFirstsChange) {
    const QString path = Path(QStringLiteral("二つ.txt"));
    Write(path, Sjis("元の文\r\n"));
    // A second set of state, dialogs and view makes a separate window. The two have nothing in
    // common but the file on disk.
    Module1 otherState;
    test::FakeDialogs otherDialogs;
    test::FakeDocumentView otherView{otherState};
    DocumentCommands other{otherState, otherDialogs, otherView};
    commands.OpenFile(path);
    // Both windows read the file before either writes, so the second one remembers the file as it
    // was before the first one's save.
    other.OpenFile(path);
    view.Edit(QStringLiteral("一つ目の窓"));
    otherView.Edit(QStringLiteral("二つ目の窓"));
    dialogs.savePaths = {path};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    // For the first window the file is still as it read it, so it has nothing to ask.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    otherDialogs.savePaths = {path};
    otherDialogs.chosen = {kDontSave};
    EXPECT_EQ(other.Save(), SaveOutcome::NotSaved);
    EXPECT_EQ(otherDialogs.asked.size(), 1);
    // The first window's text stays, since the second declined to overwrite it.
    EXPECT_EQ(Read(path), Sjis("一つ目の窓\r\n"));
}

// Characters code page 932 cannot hold, kept by saving the file as UTF-8 with
// its own line ends; the next save needs no question.
TEST_F(DocumentCommandsTest, LossySaveCanKeepEverythingAsUtf8) {
    const QString path = Path(QStringLiteral("絵文字.txt"));
    Write(path, Sjis("一\n二\n"));
    dialogs.openPaths = {path};
    commands.Open();
    view.Edit(QStringLiteral("笑顔😀\n𠮷野家"));
    dialogs.savePaths = {path};
    // The same question as in the code page 932 test, answered with the choice that changes the
    // encoding instead of losing characters.
    dialogs.chosen = {kSaveAsUtf8};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    // Only the encoding changes: the LF line ends and the final one come from the opened file.
    EXPECT_EQ(Read(path), "笑顔😀\n𠮷野家\n");
    // The change stays with the document and is not just for this one save.
    EXPECT_EQ(commands.Format().encoding, TextEncoding::Utf8);
    EXPECT_EQ(view.text, QStringLiteral("笑顔😀\n𠮷野家"));  // nothing taken out of the box
    EXPECT_FALSE(state.Modified);
    view.Edit(view.text + QStringLiteral("🍣"));
    dialogs.savePaths = {path};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    // The new emoji raises no second question, as the document is now UTF-8 and can hold it.
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(Read(path), "笑顔😀\n𠮷野家🍣\n");

    // A new text keeps its CR LF.
    commands.New();
    view.Edit(QStringLiteral("新しい😀\n文"));
    const QString fresh = Path(QStringLiteral("新.txt"));
    dialogs.savePaths = {fresh};
    dialogs.chosen = {kSaveAsUtf8};
    EXPECT_EQ(commands.Save(), SaveOutcome::Saved);
    EXPECT_EQ(Read(fresh), "新しい😀\r\n文\r\n");
    EXPECT_FALSE(dialogs.exhausted);
}

}  // namespace
}  // namespace sorivant
