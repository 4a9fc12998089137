// sorivant-convert -o OUT_DIR: many files, each as it converts alone.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "cli/Messages.h"
#include "cli/Options.h"
#include "lib/Batch.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;
using test::Sjis;
const fs::path kTool = fs::path(SORIVANT_BIN_DIR) / "sorivant-convert";

// An absent file reads as an empty string. Two missing files would therefore compare equal, and a
// test that depends on an output being there needs a second check.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folders are made first, so tests can name a file deep in a tree directly. The stream
// closes at the end of its statement, so the tool finds the file complete.
void Write(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs the real tool as a process and keeps its streams as files in the test's own folder. Those
// files lie beside the inputs, so tests give the tool named files and sub-folders as input, not
// the whole of dir_.
class Batch : public testing::Test {
  protected:
    // The exit status; standard error in err_.
    int Run(const std::vector<fs::path>& args) {
        // Standard input is an empty file, so the tool cannot wait for a terminal. Alone uses the
        // same file without making it, and so has to be called after a Run.
        Write(dir_ / "stdin", "");
        const int status =
            test::RunTool(kTool, args, dir_ / "stdin", dir_ / "stdout", dir_ / "stderr");
        err_ = Read(dir_ / "stderr");
        return status;
    }
    // Converts one file without -o and returns what the tool printed, the measure for a batch
    // output. Its errors go to a file of their own, so err_ stays that of the last Run.
    std::string Alone(const fs::path& file) {
        EXPECT_EQ(test::RunTool(kTool, {file}, dir_ / "stdin", dir_ / "alone", dir_ / "alone-err"),
                  0)
            << Read(dir_ / "alone-err");
        return Read(dir_ / "alone");
    }
    test::TempFolder dir_{"batch"};
    std::string err_;
};

// A few dozen files in every encoding, some in sub-folders.
std::vector<fs::path> MakeTree(const fs::path& root) {
    const std::string sentences[] = {"今日はとても寒いから、早く帰ろう。\r\n",
                                     "雪が降っているので、早く帰りなさい。\n",
                                     "父は会社で働いているよ。", ""};
    std::vector<fs::path> files;
    for (int i = 0; i < 36; ++i) {
        // Two neighbouring sentences, the last paired with the first, so no text is empty. As the
        // encoding also goes by i % 4, there are four different contents with nine files each. The
        // Shift_JIS one mixes CR LF and LF, and the one with the UTF-8 BOM has no line end.
        const std::string text = sentences[i % 4] + sentences[(i + 1) % 4];
        std::string bytes;
        switch (i % 4) {
            case 0:
                bytes = Sjis(text);
                break;
            case 1:
                bytes = text;
                break;
            case 2:
                bytes = "\xEF\xBB\xBF" + text;
                break;
            case 3: {
                const std::u16string u = test::U(text);
                bytes = "\xFF\xFE";
                // UTF-16LE puts the low byte first: U+3042 becomes 42 30. A surrogate pair is two
                // units and needs no special care.
                for (char16_t c : u)
                    bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
            }
        }
        // Twelve files each in the root, in a and in a/b, so the walk has to go down two levels
        // and keep the paths.
        const fs::path p = root /
                           (i < 12   ? ""
                            : i < 24 ? "a"
                                     : "a/b") /
                           ("f" + std::to_string(i) + ".txt");
        Write(p, bytes);
        files.push_back(p);
    }
    return files;
}

TEST_F(Batch, AFolderConvertsAsEachFileAlone) {
    const auto files = MakeTree(dir_ / "src");
    ASSERT_EQ(Run({"-o", dir_ / "out", "-r", dir_ / "src"}), 0) << err_;
    EXPECT_NE(err_.find("変換 36 件、スキップ 0 件、失敗 0 件"), std::string::npos) << err_;
    for (const fs::path& f : files) {
        // A folder given as input keeps its own name below the output folder: src/a/f12.txt goes
        // to out/src/a/f12.txt.
        const fs::path out = dir_ / "out" / "src" / f.lexically_relative(dir_ / "src");
        const std::string converted = Read(out);
        EXPECT_EQ(converted, Alone(f)) << out;
        EXPECT_NE(converted, Read(f)) << out;  // every file has something to convert
    }
}

TEST_F(Batch, FilesGoToTheirNamesAndOneFailureStopsNothing) {
    Write(dir_ / "x" / "good.txt", Sjis("とても寒いから\r\n"));
    // 82 A0 is あ, so the first byte that cannot be read is the third, which is the number the
    // message below has to give.
    Write(dir_ / "x" / "bad.txt", "\x82\xA0\xFF\xFF");  // not Shift_JIS
    Write(dir_ / "y" / "also.txt", "とても寒いから\n");
    // The two that fail stand between the two that work, so also.txt is converted only if the run
    // goes on after a failure.
    const int status = Run({"-o", dir_ / "out", dir_ / "x" / "good.txt", dir_ / "x" / "bad.txt",
                            dir_ / "none.txt", dir_ / "y" / "also.txt"});
    // The status is 3 when at least one file failed, even though others were written.
    EXPECT_EQ(status, 3) << err_;
    // A file given by name goes straight into the output folder, without the folder it came from.
    EXPECT_EQ(Read(dir_ / "out" / "good.txt"), Alone(dir_ / "x" / "good.txt"));
    EXPECT_EQ(Read(dir_ / "out" / "also.txt"), Alone(dir_ / "y" / "also.txt"));
    // A file that fails leaves nothing behind, not even the part before the bad byte.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "bad.txt"));
    EXPECT_NE(err_.find("bad.txt」の 3 バイト目"), std::string::npos) << err_;
    EXPECT_NE(err_.find("none.txt"), std::string::npos) << err_;
    EXPECT_NE(err_.find("変換 2 件、スキップ 0 件、失敗 2 件"), std::string::npos) << err_;
}

TEST_F(Batch, WritingOverAnInputIsRefused) {
    const std::string text = Sjis("とても寒いから\r\n");
    Write(dir_ / "in" / "a.txt", text);
    Write(dir_ / "in" / "b.txt", text);
    fs::create_directories(dir_ / "out");
    // Windows grants symbolic links to few users; a hard link is the same file too.
    std::error_code noSymlinks;
    // The output name out/b.txt now leads to the input in/b.txt, so comparing the path names would
    // not notice that writing it changes the input.
    fs::create_symlink(dir_ / "in" / "b.txt", dir_ / "out" / "b.txt", noSymlinks);
    if (noSymlinks) fs::create_hard_link(dir_ / "in" / "b.txt", dir_ / "out" / "b.txt");
    // The input itself, and an output that links to another input.
    EXPECT_EQ(Run({"-o", dir_ / "in", dir_ / "in" / "a.txt"}), 3);
    EXPECT_NE(err_.find("同じファイル"), std::string::npos) << err_;
    EXPECT_EQ(Run({"-o", dir_ / "out", dir_ / "in" / "b.txt"}), 3);
    EXPECT_EQ(Read(dir_ / "in" / "a.txt"), text);
    EXPECT_EQ(Read(dir_ / "in" / "b.txt"), text);
    // err_ holds the second run only. The refusal counts as a failure, not as a skip.
    EXPECT_NE(err_.find("変換 0 件、スキップ 0 件、失敗 1 件"), std::string::npos) << err_;
}

TEST_F(Batch, PlanSkipsFoldersWithoutRecurseAndRefusesTwoInputsForOneOutput) {
    Write(dir_ / "p" / "same.txt", "x");
    Write(dir_ / "q" / "same.txt", "y");
    Write(dir_ / "tree" / "t.txt", "z");
    // Only the plan is made here, and no file is converted. The last argument leaves recursion
    // off, so the folder tree is not entered.
    const auto plan = lib::PlanBatch(
        {dir_ / "p" / "same.txt", dir_ / "q" / "same.txt", dir_ / "tree"}, dir_ / "out", false);
    // Neither is written, whichever came first.
    EXPECT_TRUE(plan.items.empty());
    ASSERT_EQ(plan.refused.size(), 2u);
    // Each of the two notes has to name both files, so the user can see which inputs collide from
    // either one. The paths are built with fs::path because the separator differs between
    // platforms.
    for (const lib::BatchNote& note : plan.refused) {
        const std::string refused = cli::BatchNoteText(note);
        EXPECT_NE(refused.find((fs::path("p") / "same.txt").string()), std::string::npos)
            << refused;
        EXPECT_NE(refused.find((fs::path("q") / "same.txt").string()), std::string::npos)
            << refused;
        EXPECT_NE(refused.find("どちらも変換しません"), std::string::npos) << refused;
    }
    ASSERT_EQ(plan.skipped.size(), 1u);
    // The note for the folder names -r, the option that would have it walked.
    EXPECT_NE(cli::BatchNoteText(plan.skipped[0]).find("-r"), std::string::npos);
}

// Two inputs for one output, one of them the output itself: nothing is
// written, and both are named.
TEST_F(Batch, TwoInputsForOneOutputWriteNothing) {
    const std::string mine = Sjis("とても寒いから\r\n"), other = Sjis("ほかのから\r\n");
    Write(dir_ / "a.txt", mine);
    Write(dir_ / "other" / "a.txt", other);
    // With dir_ as the output folder, other/a.txt would be written to dir_/a.txt, and a.txt would
    // be written over itself. Refusing only the second would still let the first destroy it, so
    // both inputs must be intact afterwards.
    EXPECT_EQ(Run({"-o", dir_, dir_ / "other" / "a.txt", dir_ / "a.txt"}), 3);
    EXPECT_EQ(Read(dir_ / "a.txt"), mine);
    EXPECT_EQ(Read(dir_ / "other" / "a.txt"), other);
    // Each input is named once as the one refused.
    EXPECT_NE(err_.find("a.txt」 は 「" + (dir_ / "a.txt").string() + "」 と同じく"),
              std::string::npos)
        << err_;
    EXPECT_NE(err_.find("a.txt」 は 「" + (dir_ / "other" / "a.txt").string() + "」 と同じく"),
              std::string::npos)
        << err_;
    EXPECT_NE(err_.find("変換 0 件、スキップ 0 件、失敗 2 件"), std::string::npos) << err_;
}

TEST_F(Batch, AnOutputFolderInsideTheTreeIsNotWalked) {
    Write(dir_ / "src" / "a.txt", "とても\n");
    // Looks like the result of an earlier run into the same place. If the walk entered out, it
    // would be converted again, one level deeper.
    Write(dir_ / "src" / "out" / "src" / "old.txt", "とても\n");
    const auto plan = lib::PlanBatch({dir_ / "src"}, dir_ / "src" / "out", true);
    ASSERT_EQ(plan.items.size(), 1u);
    // The output of a.txt lies inside the tree it came from, which is allowed as long as the walk
    // leaves that folder out.
    EXPECT_EQ(plan.items[0].output, dir_ / "src" / "out" / "src" / "a.txt");
    ASSERT_EQ(plan.skipped.size(), 1u);
    EXPECT_EQ(plan.skipped[0].what, lib::BatchNote::What::OutputFolder);
}

// Windows grants symbolic links to few users (and some runtimes throw even
// where asked for an error code).
bool DirectoryLink(const fs::path& target, const fs::path& link) {
    try {
        std::error_code ec;
        fs::create_directory_symlink(target, link, ec);
        return !ec;
    } catch (const fs::filesystem_error&) {
        return false;
    }
}

// `-o out -r *` run twice: the second run's * holds out, which is skipped
// and said so, never converted into out/out.
TEST_F(Batch, TheOutputFolderIsNeverAnInput) {
    Write(dir_ / "a.txt", Sjis("とても寒いから\r\n"));
    // The first run creates out. In the runs that follow it already exists and is given as an
    // input.
    EXPECT_EQ(Run({"-o", dir_ / "out", "-r", dir_ / "a.txt"}), 0) << err_;
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Run({"-o", dir_ / "out", "-r", dir_ / "a.txt", dir_ / "out"}), 0) << err_;
        EXPECT_FALSE(fs::exists(dir_ / "out" / "out")) << run;
        EXPECT_NE(err_.find("out」 は出力フォルダーなので"), std::string::npos) << err_;
        // a.txt is converted again in each run over its earlier output, and that is no failure.
        // Only the folder is skipped.
        EXPECT_NE(err_.find("変換 1 件、スキップ 1 件、失敗 0 件"), std::string::npos) << err_;
    }
    // Nor through another spelling of its path, or a link to it.
    std::vector<fs::path> args = {"-o", dir_ / "out", "-r", dir_ / "a.txt", dir_ / "." / "out"};
    if (DirectoryLink(dir_ / "out", dir_ / "link")) args.push_back(dir_ / "link");
    EXPECT_EQ(Run(args), 0) << err_;
    // Four arguments are not skipped: -o, its folder, -r and a.txt. The rest are names of the
    // output folder: 5 - 4 = 1 with the other spelling alone, 6 - 4 = 2 when the link could be
    // made.
    EXPECT_NE(
        err_.find("変換 1 件、スキップ " + std::to_string(args.size() - 4) + " 件、失敗 0 件"),
        std::string::npos)
        << err_;
}

TEST_F(Batch, LinksToFoldersInATreeAreSkippedAndCounted) {
    Write(dir_ / "src" / "real" / "a.txt", Sjis("とても\r\n"));
    if (!DirectoryLink("real", dir_ / "src" / "link")) GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(Run({"-o", dir_ / "out", "-r", dir_ / "src"}), 0) << err_;
    EXPECT_TRUE(fs::exists(dir_ / "out" / "src" / "real" / "a.txt"));
    // Nothing is written under the link's name, so the file in real is converted once and not a
    // second time through the link.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "src" / "link"));
    EXPECT_NE(err_.find("link」 はフォルダーへのシンボリックリンク"), std::string::npos) << err_;
    EXPECT_NE(err_.find("変換 1 件、スキップ 1 件、失敗 0 件"), std::string::npos) << err_;
}

#ifndef _WIN32
// A folder that cannot be read is named with its reason, in Japanese, and
// every file after it is converted; an output folder that cannot be made
// says why. Root reads anything, so the tool runs as nobody where it can.
TEST_F(Batch, WhatCannotBeReadIsNamedAndTheRestGoesOn) {
    // Permission bits do not stop root, so as root the tool has to be started under another user,
    // or the test cannot show anything.
    const bool root = ::geteuid() == 0;
    if (root && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "root reads any folder";
    for (const char* folder : {"a", "b-locked", "c", "d"})
        for (int i = 0; i < 5; ++i)
            Write(dir_ / "src" / folder / ("f" + std::to_string(i) + ".txt"), Sjis("とても\r\n"));
    // A file below the locked folder, which the walk cannot know of. It must not appear in the
    // counts.
    Write(dir_ / "src" / "b-locked" / "deeper" / "g.txt", Sjis("とても\r\n"));
    fs::create_directories(dir_ / "readonly");
    // Nobody may not reach the build tree (a clone in a private folder), so
    // the tool and its dictionary run from a copy of the test's own.
    fs::path tool = kTool;
    if (root) {
        fs::create_directories(dir_ / "bin");
        tool = dir_ / "bin" / kTool.filename();
        fs::copy_file(kTool, tool);
        // The copied tool needs its dictionary beside it.
        fs::copy_file(kTool.parent_path() / u8"広島弁.dic", dir_ / "bin" / u8"広島弁.dic");
    }
    if (root) {
        // Everything has to exist before this, as files made later would still belong to root.
        // lchown changes an entry itself and does not follow links. The iterator does not return
        // the folder it starts from, so that one is changed separately below.
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
            ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(dir_.path().c_str(), 65534, 65534), 0);
    }
    fs::permissions(dir_ / "src" / "b-locked", fs::perms::none);
    // Its owner may list and enter this folder but not create anything in it.
    fs::permissions(dir_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    const auto run = [&](std::vector<fs::path> args) {
        // As root, setpriv is the program that is started. It takes the ids and the real tool as
        // its first arguments, and the tool's own arguments follow.
        if (root)
            args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", tool});
        const int status = test::RunTool(root ? fs::path("/usr/bin/setpriv") : kTool, args,
                                         dir_ / "stdin", dir_ / "stdout", dir_ / "stderr");
        err_ = Read(dir_ / "stderr");
        return status;
    };
    // Run is not used in this test, so the empty standard input has to be made here.
    Write(dir_ / "stdin", "");
    EXPECT_EQ(run({"-o", dir_ / "out", "-r", dir_ / "src"}), 3) << err_;
    // Opened again before the checks, so whatever walks the tree next can enter it, even if a
    // check fails.
    fs::permissions(dir_ / "src" / "b-locked", fs::perms::owner_all);
    EXPECT_NE(err_.find("b-locked」 を読み込めません: アクセスする権限がありません。"),
              std::string::npos)
        << err_;
    // Four folders with five files each, less the locked one, make 15. The locked folder counts as
    // one failure, not one for each file in it.
    EXPECT_NE(err_.find("変換 15 件、スキップ 0 件、失敗 1 件"), std::string::npos) << err_;
    EXPECT_TRUE(fs::exists(dir_ / "out" / "src" / "d" / "f4.txt"));

    // The empty last part ends the path in a separator, which marks it as a folder. With a single
    // input, -o could otherwise be taken as the name of a file. The folder new cannot be made
    // inside readonly, and that is the error expected.
    EXPECT_EQ(run({"-o", dir_ / "readonly" / "new" / "", dir_ / "src" / "a" / "f0.txt"}), 3);
    EXPECT_NE(err_.find("に書き込めません: アクセスする権限がありません。"), std::string::npos)
        << err_;
}
#endif

TEST(BatchOptions, UsageErrors) {
    const struct {
        // As in argv, the first entry is the program's name.
        std::vector<const char*> args;
        const char* says;  // nullptr: accepted
    } cases[] = {
        {{"x", "-o", "out", "a.txt", "b.txt"}, nullptr},
        {{"x", "-o", "out", "-r", "folder"}, nullptr},
        {{"x", "a.txt", "b.txt"}, "-o"},
        {{"x", "-r", "folder"}, "-o"},
        {{"x", "-o", "out", "-r"}, "入力"},
        {{"x", "-o", "out", "-", "a.txt"}, "標準入力"},
        {{"x", "-o"}, "フォルダー"},
        {{"x", "-o", "out", "--explain", "a.txt", "b.txt"}, "--explain"},
        // One input or none: -o names a file, unless it is a folder.
        {{"x", "-o", "out"}, nullptr},
        {{"x", "-o", "out", "-"}, nullptr},
        {{"x", "-o", "out", "--explain", "a.txt"}, nullptr},
        {{"x", "-o", "out", "--check"}, "--check"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto opt = cli::ParseOptions(static_cast<int>(c.args.size()), c.args.data(), &error);
        if (c.says == nullptr) {
            ASSERT_TRUE(opt) << error;
            EXPECT_TRUE(opt->output);
            // Taken off are the program name, -o and its value, then one each for -r and --explain
            // if given. {"x", "-o", "out", "-r", "folder"} gives 5 - 3 - 1 = 1 input. A lone "-"
            // counts as an input, and with -o alone there are 0.
            EXPECT_EQ(opt->inputs.size(),
                      c.args.size() - 3 - (opt->recursive ? 1 : 0) - (opt->explain ? 1 : 0));
        } else {
            EXPECT_FALSE(opt) << c.args.size();
            // A refusal has to explain itself: the message must contain the option or the word
            // that is at fault.
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace sorivant
