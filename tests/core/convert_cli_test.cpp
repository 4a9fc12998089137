// sorivant-convert as scripts use it: bytes in, bytes out, exit statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/TestText.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;
const fs::path kTool = fs::path(SORIVANT_BIN_DIR) / "sorivant-convert";

struct Result {
    int status;
    std::string out, err;
};

class ConvertCli : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sorivant-cli-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        // だから has to stand before だ. An earlier row whose source is a prefix of a later one wins,
        // so in the other order 雨だから would come out as 雨じゃから.
        Write("t.dic", test::Sjis("だから,じゃけぇ\r\nだ,じゃ\r\nとても,ぶち\r\n"));
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Input travels through a file and a redirect, so bytes such as 0x82 or 0xFF need no shell
    // quoting. args is pasted into the command as it stands, so callers put paths in single quotes
    // themselves.
    Result Run(const std::string& args, const std::string& input = "") {
        Write("in", input);
        const std::string cmd = "'" + kTool.string() + "' " + args + " < '" +
                                (dir / "in").string() + "' > '" + (dir / "out").string() +
                                "' 2> '" + (dir / "err").string() + "'";
        const int raw = std::system(cmd.c_str());
        // Anything but a normal exit gives -1, which no case expects. The output files are read
        // only after system() has returned, when the tool has finished writing.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read("out"), Read("err")};
    }
    std::string Dic() { return "-d '" + (dir / "t.dic").string() + "'"; }
    fs::path dir;
};

TEST_F(ConvertCli, ConvertsShiftJisByDefaultAndUtf8OnRequest) {
    auto r = Run(Dic(), test::Sjis("雨だから、とても寒い。\r\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, test::Sjis("雨じゃけぇ、ぶち寒い。\r\n"));

    r = Run(Dic() + " --utf8", "雨だ 😀");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "雨じゃ 😀");

    Write("file.txt", test::Sjis("とても"));
    r = Run(Dic() + " '" + (dir / "file.txt").string() + "'");
    EXPECT_EQ(r.out, test::Sjis("ぶち"));
}

TEST_F(ConvertCli, UsesTheDictionaryBesideTheExecutable) {
    // Without -d the tool has to find a dictionary itself. Only non-empty output is checked, so
    // the test does not depend on the rows in that dictionary.
    const auto r = Run("--utf8", "雨だ");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out, "");
}

TEST_F(ConvertCli, ExitStatusesAndMessages) {
    Write("broken.dic", test::Sjis("だ,じゃ\r\nから\r\n"));
    Write("dead.dic", test::Sjis("だ,じゃ\r\nだから,じゃけぇ\r\n"));
    struct Case {
        std::string args, input;
        int status;
        // Text that stderr must contain. An empty string is found at position 0 of any text, so
        // those cases check the status alone.
        std::string errHas;
    } cases[] = {
        {"-d '" + (dir / "broken.dic").string() + "'", "", 1, "2 行目"},
        {"-d '" + (dir / "missing.dic").string() + "'", "", 1, "missing.dic"},
        {"--bogus", "", 2, "sorivant-convert"},
        {Dic() + " '" + (dir / "nofile").string() + "'", "", 3, "nofile"},
        {Dic(), "\x82", 3, "0 バイト目"},
        {Dic() + " --utf8", "ok\xFF", 3, "2 バイト目"},
        {"--check " + Dic(), "", 0, ""},
        {"--check -d '" + (dir / "dead.dic").string() + "'", "", 4, ""},
        {"--check -d '" + (dir / "broken.dic").string() + "'", "", 1, "2 行目"},
    };
    // Byte positions in the messages count from 0: in ok\xFF the two good bytes are 0 and 1, so
    // the message says 2 バイト目.
    for (const auto& c : cases) {
        const auto r = Run(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.args << "\n" << r.err;
    }
    const auto r = Run("--check -d '" + (dir / "dead.dic").string() + "'");
    // だ in row 1 is a prefix of だから in row 2, so the report points at row 2 and names row 1 as the
    // cause.
    EXPECT_NE(r.out.find("dead.dic:2:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 行目"), std::string::npos) << r.out;
}

TEST_F(ConvertCli, ShippedDictionariesPassTheCheck) {
    for (const char* name : {"広島弁.dic", "備後弁.dic"}) {
        const auto r =
            Run("--check -d '" + (fs::path(SORIVANT_SOURCE_DIR) / "data" / name).string() + "'");
        EXPECT_EQ(r.status, 0) << name << "\n" << r.out << r.err;
    }
}

}  // namespace
}  // namespace sorivant
