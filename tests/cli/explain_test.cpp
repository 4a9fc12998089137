// --explain: one line per substitution, then the count.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/Explain.h"
#include "core/dictionary/RowMap.h"
#include "lib/DictionaryFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

// The rows pass through the real parser as Shift_JIS, so the line numbers expected below are those
// it assigns.
DictionaryPtr Dic(std::string_view utf8Rows) {
    return ParseDictionary(test::Sjis(utf8Rows), "t.dic");
}

TEST(Explain, FormatNamesDictionaryLineSourceAndDialect) {
    const auto dic = Dic("とても,ぶち\r\nだ,じゃ\r\n");
    EXPECT_EQ(test::U8(ExplainText(*dic, test::U("\nとてもだ"))),
              "2 (2:1) 1行目: とても → ぶち\n5 (2:4) 2行目: だ → じゃ\n置き換え 2 か所\n");
    EXPECT_EQ(test::U8(ExplainText(*dic, u"abc")), "置き換え 0 か所\n");
}

// Tab-separated, one line for each dictionary row, numbered from 1 after the # heading; an empty
// field keeps its tab.
constexpr std::string_view kMap =
    "# ROW\tSOURCE\tLEMMA\tPOS\n"
    "1\thiroshima/vocabulary.tsv:3\t\t\n"
    "2\tforms/endings.tsv:182 + lexicon/verbs.tsv:7\tだ\t助動詞\n";

TEST(Explain, WithARowMapEachLineNamesTheSourceLineOfItsRow) {
    const auto dic = Dic("とても,ぶち\r\nだ,じゃ\r\n");
    const RowMap rows = ParseRowMap(kMap);
    EXPECT_EQ(test::U8(ExplainText(*dic, test::U("とてもだ"), &rows)),
              "1 (1:1) 1行目 [hiroshima/vocabulary.tsv:3]: とても → ぶち\n"
              "4 (1:4) 2行目 [forms/endings.tsv:182 + lexicon/verbs.tsv:7]: だ → じゃ\n"
              "置き換え 2 か所\n");
    // A map of another dictionary (a row count that differs) is not used.
    const auto other = Dic("とても,ぶち\r\n");
    // kMap has two rows and this dictionary one, so no brackets appear even though the map has an
    // entry for row 1.
    EXPECT_EQ(test::U8(ExplainText(*other, test::U("とても"), &rows)),
              "1 (1:1) 1行目: とても → ぶち\n置き換え 1 か所\n");
}

TEST(Explain, RowMapThatIsNotOneIsEmpty) {
    // In turn: numbering that starts at 2, a space where the tab belongs, and a byte that UTF-8
    // never contains.
    for (const std::string_view text :
         {std::string_view("2\tx.tsv:1\t\t\n"), std::string_view("1 x.tsv:1\n"),
          std::string_view("1\t\xff\t\t\n")}) {
        EXPECT_EQ(ParseRowMap(text).size(), 0u) << text;
    }
    EXPECT_EQ(ParseRowMap(kMap).size(), 2u);
}

TEST(Explain, RowMapBesideTheDictionaryOnlyWhenItDescribesIt) {
    const test::TempFolder folder("rowmap");
    const auto dic = folder / "mine.dic";
    // The map is looked up by the dictionary's path with .rows.tsv for .dic; mine.dic itself is
    // never created. The second argument is the row count the map must have.
    EXPECT_EQ(RowMapBeside(dic, 2).size(), 0u);  // a user's dictionary has none
    std::ofstream(folder / "mine.rows.tsv", std::ios::binary) << kMap;
    EXPECT_EQ(RowMapBeside(dic, 2).size(), 2u);
    EXPECT_EQ(RowMapBeside(dic, 3).size(), 0u);
}

}  // namespace
}  // namespace sorivant
