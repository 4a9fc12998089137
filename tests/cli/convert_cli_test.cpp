// sorivant-convert as scripts use it: bytes in, bytes out, exit statuses and
// what each failure says.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/dictionary/Dictionary.h"
#include "core/engine/ConversionEngine.h"
#include "lib/DictionaryFiles.h"
#include "lib/StreamPump.h"
#include "tests/support/DetectionCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;
using test::Sjis;
const fs::path kTool = fs::path(SORIVANT_BIN_DIR) / "sorivant-convert";

// status is the exit status, or -1 when the command did not end by exiting; out and err are the
// bytes written to each stream.
struct Result {
    int status;
    std::string out, err;
};

// ReadError is /proc/self/mem, which opens well but fails on the first read, as nothing is mapped
// at address 0. It tests a failure that comes after the open.
enum class In { File, Closed, Folder, ReadError };
// Full is /dev/full, where every write fails as on a disk with no room left.
enum class Out { File, Full, Closed };

// Runs the real executable through the shell, with its input, output and messages as files in a
// folder of the test's own. Run writes the input afresh and removes the old output first, so
// several runs in one test do not see each other's results.
class ConvertCli : public testing::Test {
  protected:
    // The order matters: the first row that matches wins, so だ placed ahead of だから would keep だから
    // from ever applying.
    void SetUp() override { Write("t.dic", Sjis("だから,じゃけぇ\r\nだ,じゃ\r\nとても,ぶち\r\n")); }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a tool runs. An existing file is overwritten.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }
    // Inside single quotes the shell leaves spaces, backslashes and bytes such as \xFF alone; s
    // itself must hold no single quote.
    static std::string Quote(const std::string& s) { return "'" + s + "'"; }
    // setprivArgs, when given, runs the tool as another user through setpriv.
    Result Run(const std::string& args, const std::string& input = "", In in = In::File,
               Out out = Out::File, const std::string& setprivArgs = "") {
        Write("in", input);
        // The shell opens the redirections before it starts setpriv, so out and err are still made
        // by the user who runs the tests, and only the tool itself loses its rights.
        const std::string cmd = (setprivArgs.empty() ? "" : "/usr/bin/setpriv " + setprivArgs) +
                                Quote(kTool.string()) + " " + args +
                                (in == In::Closed      ? " <&-"
                                 : in == In::Folder    ? " < " + Quote(dir.string())
                                 : in == In::ReadError ? " < /proc/self/mem"
                                                       : " < " + Quote(Path("in"))) +
                                (out == Out::Closed ? " >&-"
                                 : out == Out::Full ? " > /dev/full"
                                                    : " > " + Quote(Path("out"))) +
                                " 2> " + Quote(Path("err"));
        // Without this a run that writes to /dev/full or to a closed output would read back the
        // output of the run before.
        std::remove(Path("out").c_str());
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read("out"), Read("err")};
    }
    std::string Dic(const std::string& name = "t.dic") { return "-d " + Quote(Path(name)); }
    test::TempFolder temp{"cli"};
    fs::path dir = temp.path();
};

TEST_F(ConvertCli, ConvertsInTheEncodingItReads) {
    auto r = Run(Dic(), Sjis("雨だから、とても寒い。\r\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Sjis("雨じゃけぇ、ぶち寒い。\r\n"));

    r = Run(Dic(), "雨だから、とても寒い。\n");  // UTF-8 is recognised
    EXPECT_EQ(r.out, "雨じゃけぇ、ぶち寒い。\n") << r.err;

    r = Run(Dic(),
            "\xEF\xBB\xBF"
            "とても");  // and its byte order mark kept
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "ぶち")
        << r.err;

    r = Run(Dic() + " --utf8", "雨だ 😀");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "雨じゃ 😀");

    r = Run(Dic() + " --sjis", Sjis("燿ー"));  // valid UTF-8 too, but forced
    EXPECT_EQ(r.out, Sjis("燿ー"));

    Write("file.txt", Sjis("とても"));
    r = Run(Dic() + " " + Quote(Path("file.txt")));
    EXPECT_EQ(r.out, Sjis("ぶち"));

    // A file name need not be UTF-8.
    Write("\xFF.dic", Sjis("とても,ぶち\r\n"));
    Write("\xFE.txt", Sjis("とても"));
    r = Run(Dic("\xFF.dic") + " " + Quote(Path("\xFE.txt")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Sjis("ぶち"));
}

TEST_F(ConvertCli, ExplainAnswersInTheEncodingItRead) {
    auto r = Run("--explain " + Dic(), "雨、とても寒い");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("3 (1:3) 3行目: とても → ぶち"), std::string::npos) << r.out;
    r = Run("--explain " + Dic(), Sjis("雨、とても寒い"));
    EXPECT_NE(r.out.find(Sjis("3 (1:3) 3行目: とても → ぶち")), std::string::npos) << r.err;
    r = Run("--explain --utf8 " + Dic(), "ok\xFF");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("3 バイト目"), std::string::npos) << r.err;
    // Nothing goes to standard output when the text cannot be decoded, not even for the two good
    // letters before the bad byte.
    EXPECT_EQ(r.out, "");
}

TEST_F(ConvertCli, UsesTheDictionaryBesideTheExecutable) {
    const std::string text = "今日は寒いけど、行かなければならないんだよ。";
    const auto shipped = LoadDictionaryFile(fs::path(SORIVANT_BIN_DIR) / "広島弁.dic");
    // ConvertText without a filter is the exact scan, while the tool filters by default, so the
    // sentence has to be one on which both agree.
    const std::string expected = test::U8(ConvertText(shipped, test::U(text)));
    // A sentence that no row changes would pass even if no dictionary were used.
    ASSERT_NE(expected, text);
    const auto r = Run("--utf8", text);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
}

TEST_F(ConvertCli, VersionAndHelpAnswerOnStandardOutput) {
    auto r = Run("--version");
    EXPECT_EQ(r.status, 0);
    // Which conversion the build runs is the second line.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "sorivant-convert " SORIVANT_VERSION "\n");
    // The second line has to begin with 変換: exactly where the first line break is. Were there no
    // line break at all, both sides would be npos, but the check before this one has failed by
    // then.
    EXPECT_EQ(r.out.find("\n変換: "), r.out.find('\n'));
    r = Run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* word :
         {"--sjis", "--utf8", "--check", "--exact", "--version", "BOM", "終了コード"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST_F(ConvertCli, ByDefaultRowsApplyBetweenWordsAndExactIsTheSpecifiedScan) {
    Write("t.dic", Sjis("てる,とる\r\n"));
    // One text shows both: てる lies inside あてる at 2 and stands as an ending in 見てる at 6. The filter
    // changes the second only, the exact scan both.
    const std::string in = Sjis("あてる、見てる\r\n");
    auto r = Run("-d " + Quote(Path("t.dic")), in);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Sjis("あてる、見とる\r\n"));
    r = Run("--exact -d " + Quote(Path("t.dic")), in);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Sjis("あとる、見とる\r\n"));
    // --explain names the row held back, where and why.
    r = Run("--explain --utf8 -d " + Quote(Path("t.dic")), "あてる、見てる\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Refused rows are listed among the others in the order of the text, but counted on a line of
    // their own.
    EXPECT_EQ(r.out,
              "2 (1:2) 1行目: てる → とる 見送り (語の途中)\n"
              "6 (1:6) 1行目: てる → とる\n"
              "置き換え 1 か所\n"
              "解析で見送り 1 か所\n");
    r = Run("--explain --exact --utf8 -d " + Quote(Path("t.dic")), "あてる\n");
    EXPECT_EQ(r.out, "2 (1:2) 1行目: てる → とる\n置き換え 1 か所\n");
}

std::string TenThousandRows() {
    std::string s;
    for (int i = 0; i < 10000; ++i) s += "a" + std::to_string(i) + ",b\r\n";
    return s;
}

TEST_F(ConvertCli, EveryFailureEndsWithItsStatusAndSaysWhatAndWhere) {
    Write("broken.dic", Sjis("だ,じゃ\r\nから\r\n"));
    // These are 18 bytes: 9 for だ,じゃ and its line end, 9 for とても,ぶ. The stray byte is then the
    // 19th, and the message must say so.
    const std::string beforeStray = Sjis("だ,じゃ\r\nとても,ぶ");
    Write("stray.dic", beforeStray + "\xFD" + "\r\n");
    Write("big.dic", TenThousandRows() + "\r\n");
    fs::create_directory(dir / "folder");
    fs::create_directory(dir / "dics");
    const std::string sjis = Sjis("とても\r\n");
    // The status tells where the failure lies: 1 for the dictionary, 2 for the options, 3 for
    // input or output, and 0 where there is only a warning. Every string in says must be found in
    // the messages. In ab\r\n\x82 byte 5 starts a two-byte character that never ends.
    struct Case {
        const char* what;
        std::string args, input;
        In in;
        Out out;
        int status;
        std::vector<std::string> says;
    } cases[] = {
        {"closed standard input", Dic(), "", In::Closed, Out::File, 3, {"標準入力", "閉じられて"}},
        {"standard input is a folder",
         Dic(),
         "",
         In::Folder,
         Out::File,
         3,
         {"標準入力", "フォルダー"}},
        {"standard input fails while read",
         Dic(),
         "",
         In::ReadError,
         Out::File,
         3,
         {"標準入力", "入出力エラー"}},
        {"closed standard output",
         Dic(),
         sjis,
         In::File,
         Out::Closed,
         3,
         {"標準出力", "閉じられて"}},
        {"full disk", Dic(), sjis, In::File, Out::Full, 3, {"標準出力", "ディスクの空き"}},
        {"input is a folder",
         Dic() + " " + Quote(Path("folder")),
         "",
         In::File,
         Out::File,
         3,
         {Path("folder"), "フォルダー"}},
        {"input fails while read",
         Dic() + " /proc/self/mem",
         "",
         In::File,
         Out::File,
         3,
         {"/proc/self/mem", "入出力エラー"}},
        {"input missing",
         Dic() + " " + Quote(Path("nofile")),
         "",
         In::File,
         Out::File,
         3,
         {Path("nofile"), "見つかりません"}},
        {"undecodable Shift_JIS",
         Dic() + " --sjis",
         "ab\r\n\x82",
         In::File,
         Out::File,
         3,
         {"標準入力", "5 バイト目", "Shift_JIS"}},
        {"undecodable UTF-8",
         Dic() + " --utf8",
         "ok\xFF",
         In::File,
         Out::File,
         3,
         {"3 バイト目", "UTF-8"}},
        {"dictionary fails while read",
         "-d /proc/self/mem",
         "",
         In::File,
         Out::File,
         1,
         {"/proc/self/mem", "入出力エラー"}},
        {"dictionary missing, name not UTF-8",
         Dic("\xFFmissing.dic"),
         "",
         In::File,
         Out::File,
         1,
         {"\\xFFmissing.dic", "見つかりません"}},
        {"dictionary is a folder",
         "-d " + Quote(Path("dics") + "/"),
         "",
         In::File,
         Out::File,
         1,
         {Path("dics") + "/", "フォルダー"}},
        {"dictionary line without comma",
         Dic("broken.dic"),
         "",
         In::File,
         Out::File,
         1,
         {"broken.dic", "2 行目", "カンマ"}},
        {"10000 rows and a blank line",
         Dic("big.dic"),
         "",
         In::File,
         Out::File,
         1,
         {"big.dic", "10001 行目", "空の行"}},
        {"check: blank line",
         "--check " + Dic("big.dic"),
         "",
         In::File,
         Out::File,
         1,
         {"10001 行目", "空の行"}},
        {"stray byte warns on conversion",
         Dic("stray.dic"),
         sjis,
         In::File,
         Out::File,
         0,
         {"注意", "stray.dic", "2 行目", std::to_string(beforeStray.size() + 1) + " バイト目"}},
        {"unknown option", "--bogus", "", In::File, Out::File, 2, {"--bogus", "使い方"}},
        {"two inputs", "a b", "", In::File, Out::File, 2, {"一つだけ"}},
        {"check with an input", "--check a", "", In::File, Out::File, 2, {"--check"}},
        {"both encodings", "--sjis --utf8", "", In::File, Out::File, 2, {"--sjis と --utf8"}},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args, c.input, c.in, c.out);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        for (const std::string& word : c.says)
            EXPECT_NE(r.err.find(word), std::string::npos) << c.what << ": " << word << "\n"
                                                           << r.err;
        // The C++ runtime prints this word when an exception is not caught; a failure has to be
        // reported, not fall out of main.
        EXPECT_EQ(r.err.find("terminate"), std::string::npos) << c.what;
    }
}

// The table every front end is tested on: the tool reads each case in the
// encoding the table names (its output is that conversion, byte for byte),
// stops at the damage there is, and refuses by name what it does not read.
TEST_F(ConvertCli, DetectsAsTheTableSays) {
    const DictionaryPtr dic = LoadDictionaryFile(dir / "t.dic");
    for (const test::DetectionCase& c : test::DetectionCases()) {
        const auto r = Run(Dic(), c.bytes);
        if (c.Refused()) {
            EXPECT_EQ(r.status, 3) << c.name;
            EXPECT_NE(r.err.find("」は " + c.RefusedName() + " で書かれていますが"),
                      std::string::npos)
                << c.name << ": " << r.err;
            continue;
        }
        std::string expected;
        StringSource source(c.bytes);
        StringSink sink(expected);
        const StreamResult alone = lib::ConvertStream(*dic, source, sink, std::nullopt);
        EXPECT_EQ(EncodingName(alone.encoding), c.expected) << c.name;
        EXPECT_EQ(r.status, alone.status == StreamResult::Status::Ok ? 0 : 3) << c.name << r.err;
        // A damaged text has still been converted up to the damage, and the tool must have written
        // just that part before it failed.
        EXPECT_EQ(r.out, expected) << c.name;
        if (r.status == 3) {
            EXPECT_NE(r.err.find(" の文字ではありません"), std::string::npos) << c.name << r.err;
        }
    }
}

// Each change of characters is said with what stands in for them.
TEST_F(ConvertCli, ReplacedCharactersAreNamedWithTheirStandIn) {
    Write("emoji.dic", "とても,😀ぶち\n");  // UTF-8: a character Shift_JIS has not
    // Shift_JIS input means Shift_JIS output, which cannot hold 😀. It is two units in UTF-16 but
    // counts as one character and gives one question mark.
    auto r = Run(Dic("emoji.dic"), Sjis("とても"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "?" + Sjis("ぶち"));
    EXPECT_NE(r.err.find("書けない文字が 1 個あり、「?」に置き換えました"), std::string::npos)
        << r.err;
    // The length is given because the text holds zero bytes. FF FE marks UTF-16 little-endian; 00
    // D8 is U+D800 with no partner, and comes back as FD FF, which is U+FFFD.
    r = Run(Dic(), std::string("\xFF\xFE\x00\xD8\x41\x00", 6));  // a lone surrogate, "A"
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("\xFF\xFE\xFD\xFF\x41\x00", 6));
    EXPECT_NE(r.err.find("書けない文字が 1 個あり、「U+FFFD」に置き換えました"), std::string::npos)
        << r.err;
}

TEST_F(ConvertCli, PermissionDeniedIsNamed) {
    // Root reads any file, so it runs the tool as nobody where it can.
    const bool root = ::geteuid() == 0;
    if (root && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "root reads any file";
    // Ends in a space because Run puts the tool's path straight after it.
    const std::string asUser = root ? "--reuid=65534 --regid=65534 --clear-groups " : "";
    // The other user has to reach the folder and read t.dic, or the run on locked.txt would fail
    // on the dictionary.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    Write("locked.dic", Sjis("だ,じゃ\r\n"));
    Write("locked.txt", Sjis("だ"));
    // Only after both are written: an owner who is not root could not write to them once every
    // permission is gone.
    fs::permissions(dir / "locked.dic", fs::perms::none);
    fs::permissions(dir / "locked.txt", fs::perms::none);
    for (const std::string& args : {Dic("locked.dic"), Dic() + " " + Quote(Path("locked.txt"))}) {
        const auto r = Run(args, "", In::File, Out::File, asUser);
        EXPECT_EQ(r.status, args.find("locked.dic") != std::string::npos ? 1 : 3) << r.err;
        EXPECT_NE(r.err.find("locked."), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("権限がありません"), std::string::npos) << r.err;
    }
}

TEST_F(ConvertCli, CheckReportsEncodingDamageAndRowsThatNeverWin) {
    Write("dead.dic", Sjis("だ,じゃ\r\nだから,じゃけぇ\r\n"));
    const std::string first = Sjis("だ,じゃ\r\n");
    Write("stray.dic", first + "\xFD" + Sjis("から,けぇ\r\n"));
    Write("utf8.dic", "だから,じゃけぇ\r\nとても,ぶち\r\n");
    Write("bom.dic",
          "\xEF\xBB\xBF"
          "とても,ぶち\r\nだ,じゃ\r\n");
    // The dialect side has 21 characters, one over the limit of 20.
    Write("cut.dic", Sjis("長,一二三四五六七八九十壱弐参四五六七八九拾あ\r\n"));
    Write("long.dic", Sjis("あ" + std::string(64, 'x') + ",y\r\n"));
    // An unused row gives 4, an unreadable one 5; stray.dic has both in one row and gives 5. A
    // note about length leaves the status at 0. The report is read from standard output, not from
    // the messages.
    struct Case {
        const char* what;
        std::string dic;
        int status;
        std::vector<std::string> says;
    } cases[] = {
        {"clean", "t.dic", 0, {"文字コード Shift_JIS", "3 行, 使われない行 0, 読めない行 0"}},
        {"shadowed row", "dead.dic", 4, {"dead.dic:2: 使われない行", "1 行目が先に一致"}},
        {"stray byte",
         "stray.dic",
         5,
         {"stray.dic:2: 読めない行", std::to_string(first.size() + 1) + " バイト目",
          "stray.dic:2: 使われない行: 先頭のバイト"}},
        {"UTF-8", "utf8.dic", 0, {"文字コード UTF-8\n", "2 行, 使われない行 0"}},
        {"UTF-8 with BOM", "bom.dic", 0, {"文字コード UTF-8 (BOM つき)", "使われない行 0"}},
        {"cut dialect", "cut.dic", 0, {"cut.dic:1: 注意: 広島弁の側は 20 文字まで"}},
        {"long source", "long.dic", 0, {"long.dic:1: 注意: 元の語が 65 文字"}},
    };
    for (const Case& c : cases) {
        const Result r = Run("--check " + Dic(c.dic));
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        for (const std::string& word : c.says)
            EXPECT_NE(r.out.find(word), std::string::npos) << c.what << ": " << word << "\n"
                                                           << r.out;
    }
}

TEST_F(ConvertCli, DictionariesInUtf8ConvertAndKeepTheirFirstRow) {
    Write("utf8.dic", "とても,ぶち\r\nだから,じゃけぇ\r\n");
    Write("bom.dic",
          "\xEF\xBB\xBF"
          "とても,ぶち\r\nだから,じゃけぇ\r\n");
    for (const char* name : {"utf8.dic", "bom.dic"}) {
        const auto r = Run(Dic(name), Sjis("とてもだから"));
        EXPECT_EQ(r.status, 0) << r.err;
        // A byte order mark taken as part of the first row would leave とても unconverted.
        EXPECT_EQ(r.out, Sjis("ぶちじゃけぇ")) << name;
        EXPECT_EQ(r.err, "") << name;
    }
}

TEST_F(ConvertCli, ShippedDictionariesPassTheCheck) {
    for (const char* name : {"広島弁.dic", "備後弁.dic"}) {
        const auto r =
            Run("--check -d '" + (fs::path(SORIVANT_SOURCE_DIR) / "data" / name).string() + "'");
        EXPECT_EQ(r.status, 0) << name << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("使われない行 0, 読めない行 0"), std::string::npos) << r.out;
    }
}

// The same file as input and output, through the shell or through -o.
class SameFile : public ConvertCli {
  protected:
    // Runs "tool -d t.dic " + tail in the folder; tail holds the redirections.
    int Shell(const std::string& tail) {
        // Working inside the folder lets tail and the messages use bare names such as f. Standard
        // output goes wherever tail sends it and is not read back here.
        const std::string cmd = "cd " + Quote(dir.string()) + " && " + Quote(kTool.string()) +
                                " -d ./t.dic " + tail + " 2> err";
        const int raw = std::system(cmd.c_str());
        // Kept in a member so that an expectation around Shell can print the messages of that very
        // run when it fails.
        err = Read("err");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    const std::string text = Sjis("雨だから、とても寒い。\r\n");
    const std::string converted = Sjis("雨じゃけぇ、ぶち寒い。\r\n");
    std::string err;
};

TEST_F(SameFile, StandardOutputOnTheInputIsRefusedBeforeReading) {
    // None of the three empties f: >> appends, and 1<> opens for reading and writing without
    // truncating. So f must still hold its text.
    for (const char* tail : {"f >> f", "< f >> f", "f 1<> f"}) {
        Write("f", text);
        EXPECT_EQ(Shell(tail), 3) << tail;
        EXPECT_EQ(Read("f"), text) << tail;  // not one byte read back or added
        EXPECT_NE(err.find("」は出力先と同じファイル"), std::string::npos) << tail << err;
        EXPECT_NE(err.find("-o"), std::string::npos) << err;
    }
    // The shell empties f before the tool starts; it still says so and fails.
    Write("f", text);
    EXPECT_EQ(Shell("f > f"), 3);
    EXPECT_NE(err.find("同じファイル"), std::string::npos) << err;
    // A link to the input is the input.
    Write("f", text);
    // The names differ here, so the tool has to compare the files themselves.
    fs::create_symlink(dir / "f", dir / "link");
    EXPECT_EQ(Shell("link >> f"), 3);
    EXPECT_EQ(Read("f"), text);
    // Devices and pipes are no files: /dev/null in and out is fine.
    EXPECT_EQ(Shell("< /dev/null > /dev/null"), 0) << err;
}

TEST_F(SameFile, DashOConvertsInPlaceAndReplacesOnlyWhenAllWent) {
    Write("f", text);
    // f is the source of the text as well as the target, so it may be replaced only once the whole
    // result is there.
    EXPECT_EQ(Shell("-o f f"), 0) << err;
    EXPECT_EQ(Read("f"), converted);

    Write("g", text);
    EXPECT_EQ(Shell("-o g < g"), 0) << err;  // from standard input onto its own file
    EXPECT_EQ(Read("g"), converted);

    // An undecodable byte: the output file keeps every byte it had.
    const std::string bad = Sjis("とても\r\n") + "\xFD" + Sjis("だから");
    Write("h", bad);
    EXPECT_EQ(Shell("--sjis -o h h"), 3);
    EXPECT_EQ(Read("h"), bad);
    // Six bytes of とても and two of CRLF come before \xFD.
    EXPECT_NE(err.find("「h」の 9 バイト目"), std::string::npos) << err;
    EXPECT_NE(err.find("「h」は元のまま"), std::string::npos) << err;

    // A read-only output is not replaced behind the user's back.
    Write("ro", "old");
    fs::permissions(dir / "ro", fs::perms::owner_read);
    Write("i", text);
    // Replacing a file by a rename needs rights on the folder only, and root may write anything,
    // so the refusal has to rest on the mode of ro itself.
    EXPECT_EQ(Shell("-o ro i"), 3);
    EXPECT_EQ(Read("ro"), "old");
    EXPECT_NE(err.find("読み取り専用"), std::string::npos) << err;

    // A new name, and --explain into a file.
    EXPECT_EQ(Shell("-o new.txt i"), 0) << err;
    EXPECT_EQ(Read("new.txt"), converted);
    EXPECT_EQ(Shell("--explain -o why.txt i"), 0) << err;
    EXPECT_NE(Read("why.txt").find(Sjis("2 (1:2) 1行目: だから → じゃけぇ")), std::string::npos);
}

// -o onto what is not a regular file writes into it, as `>` would, and
// leaves it what it was; a FIFO nobody reads is refused at once.
TEST_F(SameFile, DashOOntoAFifoOrADeviceWritesIntoIt) {
    Write("i", text);
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // An ordinary open for writing would wait here for a reader that never comes.
    EXPECT_EQ(Shell("-o fifo i"), 3);
    EXPECT_NE(err.find("「fifo」に書き込めません: 読み手のいないパイプ"), std::string::npos) << err;
    {
        // With O_NONBLOCK the open returns without waiting for a writer, and from then on the FIFO
        // has a reader. The 24 bytes of converted fit in the pipe, so the tool can finish before
        // they are read.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_EQ(Shell("-o fifo i"), 0) << err;
        std::string got(100, '\0');
        const ssize_t n = ::read(reader, got.data(), got.size());
        ::close(reader);
        got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        EXPECT_EQ(got, converted);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Making a device node takes root. Numbers 1 and 3 are the null device on Linux.
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        EXPECT_EQ(Shell("-o null i"), 0) << err;
        ASSERT_EQ(::lstat((dir / "null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    EXPECT_EQ(Shell("-o /dev/null i"), 0) << err;
    ASSERT_EQ(::lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(SameFile, APrivateInputGivesAPrivateOutput) {
    Write("secret", text);
    fs::permissions(dir / "secret", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Shell("-o copy secret"), 0) << err;
    // folder does not exist yet: the slash at the end makes it the folder to create, and the file
    // takes the name of the input.
    EXPECT_EQ(Shell("-o folder/ secret"), 0) << err;
    // The mode must be exactly 0600, not what the umask would give a new file.
    for (const char* name : {"copy", "folder/secret"})
        EXPECT_EQ(fs::status(dir / name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
}

bool HoldsTemporary(const fs::path& folder) {
    // rfind with position 0 can match only at the start of the name, so this is a test for the
    // prefix.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".sorivant-", 0) == 0) return true;
    return false;
}

// Interrupted while it writes, -o leaves the old file and no temporary.
TEST_F(SameFile, AnInterruptedRunLeavesNoTemporary) {
    Write("out", "old");
    const fs::path slow = dir / "slow";
    ASSERT_EQ(::mkfifo(slow.c_str(), 0600), 0);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // The tool reads the FIFO, held open after a part of the text; once
        // its temporary is there, it is stopped.
        const pid_t tool = ::fork();
        ASSERT_GE(tool, 0);
        // The child puts the signal back to its default before execl, because an ignored signal,
        // such as SIGHUP under nohup, stays ignored in the new program and would not stop it.
        // _exit is reached only if execl fails, and skips the exit handlers copied from the test
        // process.
        if (tool == 0) {
            ::signal(signal, SIG_DFL);
            const std::string out = (dir / "out").string(), dic = Path("t.dic");
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 2);
            ::execl(kTool.c_str(), kTool.c_str(), "-d", dic.c_str(), "-o", out.c_str(),
                    slow.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Waits until the tool has opened the FIFO for reading, so the tool is known to have
        // reached its input.
        const int fd = ::open(slow.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // Six bytes are 雨だか, so the tool has a part of the text and, with fd still open, no end of
        // input to finish on.
        ASSERT_EQ(::write(fd, text.data(), 6), 6);
        for (int i = 0; i < 2000 && !HoldsTemporary(dir); ++i) ::usleep(5000);
        EXPECT_TRUE(HoldsTemporary(dir));
        ::kill(tool, signal);
        // Closing lets a reader blocked in read() go on, where a sanitizer
        // that holds signals back until a thread stirs hands this one over.
        ::close(fd);
        int status = 0;
        pid_t ended = 0;
        // waitpid with WNOHANG gives 0 while the tool still runs; after about 30 seconds the wait
        // ends.
        for (int i = 0; i < 6000 && ended == 0; ++i) {
            ended = ::waitpid(tool, &status, WNOHANG);
            if (ended == 0) ::usleep(5000);
        }
        if (ended == 0) {
            ::kill(tool, SIGKILL);
            ::waitpid(tool, &status, 0);
            FAIL() << "still running after signal " << signal;
        }
        // Dying of the signal itself, not exiting with a status, is what lets a calling shell see
        // the interruption.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << status;
        EXPECT_EQ(Read("out"), "old") << signal;
        EXPECT_FALSE(HoldsTemporary(dir)) << signal;
    }
}

TEST_F(SameFile, DashOOnAFolderConvertsIntoIt) {
    Write("i", text);
    fs::create_directories(dir / "out");
    EXPECT_EQ(Shell("-o out i"), 0) << err;
    EXPECT_EQ(Read("out/i"), converted);
}

TEST_F(ConvertCli, AnEmptyDictionaryLoadsButSaysItConvertsNothing) {
    // A file holding only a byte order mark counts as empty too.
    for (const std::string bytes : {"", "\xEF\xBB\xBF"}) {
        Write("empty.dic", bytes);
        auto r = Run(Dic("empty.dic"), Sjis("とても"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, Sjis("とても"));
        EXPECT_NE(r.err.find("empty.dic」には行がないので、何も変換されません"), std::string::npos)
            << r.err;
        r = Run("--check " + Dic("empty.dic"));
        // The check has a status of its own for this, though converting with such a dictionary
        // succeeds.
        EXPECT_EQ(r.status, 6) << r.out << r.err;
        EXPECT_NE(r.out.find("行がありません"), std::string::npos) << r.out;
    }
}

TEST_F(ConvertCli, ADictionaryWithoutEndIsRefusedByItsSize) {
    // /dev/zero reports no size and never ends, so the limit has to act on the bytes as they are
    // read.
    const auto r = Run("-d /dev/zero", "とても");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("辞書ファイル「/dev/zero」: ファイルが大きすぎます"), std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace sorivant
