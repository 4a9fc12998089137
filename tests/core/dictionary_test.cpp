/*
 * Checks how the bytes of a dictionary file become rows: splitting into lines and fields, the
 * limits on size, the detection of the encoding, and what is refused as against merely reported.
 * The tests hand bytes straight to ParseDictionary, which returns a dictionary or throws a
 * DictionaryError with the file, line and reason. Damage that does not prevent loading, such as
 * undecodable bytes and cut dialect texts, is read back from the loaded dictionary. Rows are
 * compared as UTF-8 copies, so that a failure prints readable text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"
#include "tests/support/TempFolder.h"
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

// EXPECT_EQ on vectors of rows finds this operator, and gtest finds PrintTo, by argument-dependent
// lookup, so both must stay in the namespace of Row.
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
    // The first comma alone splits a line, so あ,い,う has the source あ and the dialect text い,う. In
    // the cap case the dialect text has 25 characters: the first twenty, up to 拾, are kept and
    // あいうえお is dropped.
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

// The line is 1-based, and is expected both in the exception and in its message.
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
        {"a line longer than the limit",
         "だ,じゃ\r\nあ," + std::string(Dictionary::kMaxLineBytes, 'x') + "\r\n", 2},
    };
    for (const auto& c : cases) {
        try {
            ParseDictionary(Sjis(c.fileUtf8), "x.dic");
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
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

// What would load as garbage is refused, naming what was found.
TEST(LoadDictionary, RefusesEncodingsItDoesNotRead) {
    // The UTF-32 literal contains zero bytes, so its length of 12 has to be passed or the string
    // would end at the first of them. Its opening FF FE is also the UTF-16LE mark; the two zero
    // bytes after it make the difference.
    const struct {
        std::string bytes;
        const char* found;
    } cases[] = {
        {std::string("\xFF\xFE\0\0\x60\x30\0\0,\0\0\0", 12), "UTF-32LE"},
        {"\x1B$B$@\x1B(B,\x1B$B$8$c\x1B(B\r\n", "ISO-2022-JP"},
    };
    for (const auto& c : cases) {
        try {
            ParseDictionary(c.bytes, "x.dic");
            ADD_FAILURE() << c.found << ": loaded";
        } catch (const DictionaryError& e) {
            EXPECT_EQ(e.file(), "x.dic");
            EXPECT_NE(e.reason().find(std::string(c.found) + " で書かれていますが"),
                      std::string::npos)
                << e.reason();
        }
    }
}

// Lines(2, false) gives a0,b and a1,b with one CR LF between them; finalEnd adds another after the
// last row.
std::string Lines(std::size_t n, bool finalEnd) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "a" + std::to_string(i) + ",b" + (i + 1 < n || finalEnd ? "\r\n" : "");
    return s;
}

// The limit counts rows and not line ends: 10000 rows load with or without a closing CR LF, and
// one more is refused at its own line, 10001.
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

TEST(LoadDictionary, TheLongestLineAndTheLargestFileLoad) {
    // One line at the limit, then kMaxRows lines that fill the file to its bound.
    const std::string longest = "a," + std::string(Dictionary::kMaxLineBytes - 2, 'x');
    // The two characters a and comma plus kMaxLineBytes - 2 letters make exactly kMaxLineBytes
    // bytes, with no line end.
    EXPECT_EQ(ParseDictionary(longest, "long.dic")->DicCount(), 1u);
    // The UTF-16LE mark goes in once, ahead of all rows.
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character takes two bytes in UTF-16, so half of kMaxLineBytes in characters
    // already fills a line to its limit in bytes.
    for (std::size_t i = 0; i < Dictionary::kMaxRows; ++i)
        utf16 += EncodeTextBody(U(longest.substr(0, Dictionary::kMaxLineBytes / 2)) + u"\r\n",
                                TextEncoding::Utf16LeBom);
    // Checks the test's own data: if the row or line limit were raised without the file limit,
    // this would fail before the parser is called.
    ASSERT_LE(utf16.size(), Dictionary::kMaxFileBytes);
    EXPECT_EQ(ParseDictionary(utf16, "full.dic")->DicCount(), Dictionary::kMaxRows);
}

TEST(LoadDictionary, ABlankLineIsReportedAsBlankWherever) {
    for (const std::string& file :
         {Lines(10000, true) + "\r\n", std::string("a,b\r\n\r\nc,d\r\n")}) {
        try {
            ParseDictionary(file, "blank.dic");
            ADD_FAILURE() << "loaded";
        } catch (const DictionaryError& e) {
            EXPECT_NE(e.reason().find("空の行"), std::string::npos) << e.what();
        }
    }
}

TEST(LoadDictionary, ReportsUndecodableLinesButLoads) {
    // 1-based offsets from the start of the file.
    const auto dic = ParseDictionary(std::string("a,b\r\n\x82,x\r\nc,\xFD"), "d.dic");
    EXPECT_EQ(dic->DicCount(), 3u);
    // The first line takes five bytes, so 0x82 is byte 6. The second takes five more and c and the
    // comma two, which puts 0xFD at 13. The comma after 0x82 is no trail byte and still splits the
    // row, so all three lines load.
    EXPECT_EQ(dic->UndecodableLines(), (std::vector<DamagedLine>{{2, 6}, {3, 13}}));
    EXPECT_EQ(dic->Report().file, "d.dic");
    EXPECT_EQ(dic->Report().encoding, TextEncoding::Cp932);

    // A stray byte in Shift_JIS damages its own line only.
    const std::string before = Sjis("だ,じゃ\r\nとても,ぶ");
    // The stray byte comes right after before, so its offset is before.size() + 1. It becomes
    // U+FFFD in row 2, and the line end behind it still counts, leaving row 3 whole.
    const auto stray = ParseDictionary(before + "\xFD\r\n" + Sjis("から,けぇ\r\n"), "s.dic");
    EXPECT_EQ(stray->UndecodableLines(), (std::vector<DamagedLine>{{2, before.size() + 1}}));
    EXPECT_EQ(Rows(*stray)[1], (Row{"とても", "ぶ\uFFFD"}));
    EXPECT_EQ(Rows(*stray)[2], (Row{"から", "けぇ"}));
}

TEST(LoadDictionary, ReadsUtf8WithOrWithoutAByteOrderMark) {
    const std::string rows = "だから,じゃけぇ\r\nとても,ぶち\r\n";
    const std::vector<Row> expected = {{"だから", "じゃけぇ"}, {"とても", "ぶち"}};
    struct {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {rows, TextEncoding::Utf8},
        {"\xEF\xBB\xBF" + rows, TextEncoding::Utf8Bom},  // the mark is not part of row 1
        {EncodeText(U(rows), TextEncoding::Utf16LeBom), TextEncoding::Utf16LeBom},
        {Sjis(rows), TextEncoding::Cp932},
    };
    // The parser is not told the encoding, so the report shows what it detected, while one list of
    // rows has to fit all four forms.
    for (const auto& c : cases) {
        const auto dic = ParseDictionary(c.bytes, "u.dic");
        EXPECT_EQ(dic->Report().encoding, c.encoding) << EncodingName(c.encoding);
        EXPECT_EQ(Rows(*dic), expected) << EncodingName(c.encoding);
        EXPECT_TRUE(dic->UndecodableLines().empty());
    }
    // A broken sequence in a file that is otherwise UTF-8 with a mark.
    const std::string head =
        "\xEF\xBB\xBF"
        "だ,じゃ\r\nと";
    const auto damaged = ParseDictionary(head + "\xE3,ぶち\r\n", "b.dic");
    EXPECT_EQ(damaged->UndecodableLines(), (std::vector<DamagedLine>{{2, head.size() + 1}}));
}

TEST(LoadDictionary, NotesCutDialectTextsAndNeverSplitsAPair) {
    const auto dic = ParseDictionary(
        "長,一二三四五六七八九十壱弐参四五六七八九拾あ\r\n"
        "短,一二三四五六七八九十壱弐参四五六七八九拾\r\n"
        "絵,一二三四五六七八九十壱弐参四五六七八九😀\r\n",
        "c.dic");
    EXPECT_EQ(dic->Report().cutLines, (std::vector<std::size_t>{1, 3}));
    // A cut at 20 units would keep the first half of the emoji, so the whole pair goes and 19
    // characters are left.
    EXPECT_EQ(Rows(*dic)[2].dialect, "一二三四五六七八九十壱弐参四五六七八九");
}

}  // namespace
}  // namespace sorivant
