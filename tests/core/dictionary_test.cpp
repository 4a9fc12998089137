#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Dictionary.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;

struct Row {
    std::string source, dialect;
};

std::vector<Row> Rows(const Dictionary& dic) {
    std::vector<Row> out;
    for (const auto& r : dic.DicTable())
        out.push_back({test::U8(r.SourceText), test::U8(r.DialectText)});
    return out;
}

bool operator==(const Row& a, const Row& b) {
    return a.source == b.source && a.dialect == b.dialect;
}
void PrintTo(const Row& r, std::ostream* os) { *os << r.source << "," << r.dialect; }

struct ParseCase {
    const char* name;
    std::string fileUtf8;
    std::vector<Row> expected;
};

TEST(LoadDictionary, ParsesLines) {
    const ParseCase cases[] = {
        {"empty file", "", {}},
        {"CR LF", "だ,じゃ\r\nから,けぇ\r\n", {{"だ", "じゃ"}, {"から", "けぇ"}}},
        {"last line without line end", "だ,じゃ\r\nから,けぇ", {{"だ", "じゃ"}, {"から", "けぇ"}}},
        {"LF and lone CR",
         "だ,じゃ\nから,けぇ\rね,のう",
         {{"だ", "じゃ"}, {"から", "けぇ"}, {"ね", "のう"}}},
        {"trailing comma gives empty dialect", "実に,\r\n", {{"実に", ""}}},
        {"single comma", ",\r\n", {{"", ""}}},
        {"later commas belong to dialect", "あ,い,う\r\n", {{"あ", "い,う"}}},
        {"nothing trimmed", " だ , じゃ \r\n", {{" だ ", " じゃ "}}},
        {"dialect capped at 20",
         "長,一二三四五六七八九十壱弐参四五六七八九拾あいうえお\r\n",
         {{"長", "一二三四五六七八九十壱弐参四五六七八九拾"}}},
    };
    for (const auto& c : cases) {
        const auto dic = ParseDictionary(Sjis(c.fileUtf8), "t.dic");
        EXPECT_EQ(Rows(*dic), c.expected) << c.name;
    }
}

struct FailCase {
    const char* name;
    std::string fileUtf8;
    std::size_t line;
};

TEST(LoadDictionary, RefusesBadLinesNamingTheLine) {
    const FailCase cases[] = {
        {"no comma", "だ,じゃ\r\nから\r\n", 2},
        {"blank line", "だ,じゃ\r\n\r\nから,けぇ\r\n", 2},
        {"extra empty last line", "だ,じゃ\r\n\r\n", 2},
        {"blank first line", "\nだ,じゃ", 1},
        {"empty source with dialect", "だ,じゃ\r\n,けぇ\r\n", 2},
    };
    for (const auto& c : cases) {
        try {
            ParseDictionary(Sjis(c.fileUtf8), "x.dic");
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const DictionaryError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name;
            EXPECT_EQ(e.file(), "x.dic");
            EXPECT_NE(std::string(e.what()).find("x.dic"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.line) + " 行目"),
                      std::string::npos)
                << e.what();
        }
    }
}

std::string Lines(std::size_t n, bool finalEnd) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "a" + std::to_string(i) + ",b" + (i + 1 < n || finalEnd ? "\r\n" : "");
    return s;
}

TEST(LoadDictionary, TenThousandLinesAtMost) {
    EXPECT_EQ(ParseDictionary(Lines(10000, true), "big.dic")->DicCount(), 10000u);
    EXPECT_EQ(ParseDictionary(Lines(10000, false), "big.dic")->DicCount(), 10000u);
    try {
        ParseDictionary(Lines(10001, false), "big.dic");
        FAIL() << "10001 lines loaded";
    } catch (const DictionaryError& e) {
        EXPECT_EQ(e.line(), 10001u);
    }
}

TEST(LoadDictionary, ReportsUndecodableLinesButLoads) {
    const auto dic = ParseDictionary(std::string("a,b\r\n\x82,x\r\nc,\xFD"), "d.dic");
    EXPECT_EQ(dic->DicCount(), 3u);
    EXPECT_EQ(dic->UndecodableLines(), (std::vector<std::size_t>{2, 3}));
}

class DictionaryFiles : public testing::Test {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("sorivant-dic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(std::u16string_view name, const std::string& bytes) {
        std::ofstream(folder / std::filesystem::path(name), std::ios::binary) << bytes;
    }
    std::filesystem::path folder;
};

TEST_F(DictionaryFiles, LoadsFromFolderAndReportsMissingOnes) {
    Write(u"広島弁.dic", Sjis("だ,じゃ\r\n"));
    EXPECT_EQ(LoadDictionary(folder, u"広島弁.dic")->DicCount(), 1u);
    for (std::u16string_view bad : {std::u16string_view(u"ない.dic"), std::u16string_view(u""),
                                    std::u16string_view(u"../広島弁.dic")}) {
        try {
            LoadDictionary(folder, bad);
            ADD_FAILURE() << "loaded " << test::U8(bad);
        } catch (const DictionaryError& e) {
            EXPECT_EQ(e.line(), 0u);
            EXPECT_FALSE(e.reason().empty());
        }
    }
    std::filesystem::create_directory(folder / "dir.dic");
    EXPECT_THROW(LoadDictionary(folder, u"dir.dic"), DictionaryError);
}

}  // namespace
}  // namespace sorivant
