/*
 * Row maps, some written out here and some read from the data folder, go through ParseRowMap and
 * then RowMapWords, together with the number of rows the dictionary should have. A map that fits
 * gives words indexed by row; one that does not gives an empty result, so success is tested before
 * a row is looked at. The last test takes the same maps on into WordReading and converts a
 * sentence with the filter it makes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/RowMapWords.h"
#include "analysis/WordReading.h"
#include "core/dictionary/RowMap.h"
#include "core/engine/ConversionEngine.h"
#include "tests/support/TestText.h"

namespace sorivant::analysis {
namespace {

TEST(RowMapWords, ColumnsAreFoundByTheirNames) {
    const auto five =
        RowMapWords(ParseRowMap("# ROW\tSOURCE\tLEMMA\tPOS\tREGISTER\tLINE_END\n"
                                "1\tforms/a.tsv:1\tいる\t動詞,自立\tcasual,polite\t\n"
                                "2\tforms/a.tsv:2\t\t\t\t\n"
                                "3\tforms/a.tsv:3\tだ。\t助動詞\twritten\tだ,じゃ\r\n"),
                    3);
    ASSERT_TRUE(five);
    EXPECT_EQ((*five)[0].lemma, u"いる");
    EXPECT_EQ((*five)[0].pos1, "動詞");
    EXPECT_EQ((*five)[0].pos2, "自立");
    // casual,polite is split at its comma into two bits; the empty cell of row 2 gives 0, which
    // sets no limit on the register.
    EXPECT_EQ((*five)[0].registers, kCasual | kPolite);
    EXPECT_TRUE((*five)[1].lemma.empty());
    EXPECT_EQ((*five)[1].registers, 0);
    EXPECT_EQ((*five)[2].registers, kWritten);
    EXPECT_EQ((*five)[2].lineEnd.SourceText, u"だ");
    // Row 3 ends in CRLF, and the carriage return must not stay on じゃ, the last cell.
    EXPECT_EQ((*five)[2].lineEnd.DialectText, u"じゃ");
    EXPECT_TRUE((*five)[0].lineEnd.SourceText.empty());

    // A map from before the REGISTER column: every register.
    const auto four =
        RowMapWords(ParseRowMap("# ROW\tSOURCE\tLEMMA\tPOS\n1\ts:1\tいる\t動詞\n"), 1);
    ASSERT_TRUE(four);
    EXPECT_EQ((*four)[0].lemma, u"いる");
    EXPECT_EQ((*four)[0].registers, 0);
}

TEST(RowMapWords, AMapThatIsNotTheDictionarysIsLeftAside) {
    const char* header = "# ROW\tSOURCE\tLEMMA\tPOS\tREGISTER\n";
    const struct {
        const char* name;
        std::string body;
        std::size_t rows;
    } cases[] = {
        {"fewer rows than the dictionary", "1\ts\t\t\t\n", 2},
        {"more rows", "1\ts\t\t\t\n2\ts\t\t\t\n", 1},
        {"a row out of order", "2\ts\t\t\t\n1\ts\t\t\t\n", 2},
        {"a register nobody knows", "1\ts\t\t\tshouting\n", 1},
        {"a lemma that is not UTF-8", "1\ts\t\xff\t\t\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RowMapWords(ParseRowMap(header + c.body), c.rows));
    }
}

// Binary mode hands the parsers the file's own bytes. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RowMapWords, TheShippedMapsDescribeTheirDictionaries) {
    for (const char* name : {"広島弁", "備後弁"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string(SORIVANT_SOURCE_DIR) + "/data/" + name;
        const DictionaryPtr dic = ParseDictionary(ReadFile(base + ".dic"), name);
        const RowMap map = ParseRowMap(ReadFile(base + ".rows.tsv"));
        // The count comes from the parsed .dic, so a row added there without its line in the
        // .rows.tsv fails here.
        EXPECT_TRUE(RowMapWords(map, dic->DicCount()));
        const WordReading reading(dic, map);
        EXPECT_TRUE(reading.KnowsRowWords());
        const auto filter = reading.NewFilter();
        // てる inside あてる (当てる) is a part of the word, whatever the dictionary.
        EXPECT_EQ(
            test::U8(ConvertText(dic, u"くじであてるのは運だ。", filter.get())).find("あとる"),
            std::string::npos);
    }
}

}  // namespace
}  // namespace sorivant::analysis
