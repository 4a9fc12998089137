// --explain: one line per substitution, then the count.
#include <gtest/gtest.h>

#include "cli/Explain.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

DictionaryPtr Dic(std::string_view utf8Rows) {
    return ParseDictionary(test::Sjis(utf8Rows), "t.dic");
}

TEST(Explain, FormatNamesDictionaryLineSourceAndDialect) {
    const auto dic = Dic("とても,ぶち\r\nだ,じゃ\r\n");
    EXPECT_EQ(test::U8(ExplainText(*dic, test::U("\nとてもだ"))),
              "2 (2:1) 1行目: とても → ぶち\n5 (2:4) 2行目: だ → じゃ\n置き換え 2 か所\n");
    EXPECT_EQ(test::U8(ExplainText(*dic, u"abc")), "置き換え 0 か所\n");
}

}  // namespace
}  // namespace sorivant
