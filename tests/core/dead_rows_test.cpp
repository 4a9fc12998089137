/*
 * Checks that FindDeadRows reports the dictionary rows that can never apply, each with a 1-based
 * row number, a reason, and the row that causes it or 0 when the row itself is at fault. The
 * dictionaries are parsed from memory by ParseDictionary, so no file is needed.
 */
#include <gtest/gtest.h>

#include "core/engine/DeadRows.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using Why = DeadRow::Why;

struct Case {
    const char* name;
    std::string dic;
    // Order matters: the vectors must match element by element, and an empty one means that no row
    // is dead.
    std::vector<DeadRow> expected;
};

TEST(FindDeadRows, ListsRowsThatCanNeverWin) {
    const Case cases[] = {
        {"clean", "とても,ぶち\nとて,x\nだ,じゃ\n", {}},
        {"shorter prefix first", "とて,x\nとても,ぶち\n", {{2, Why::ShadowedByEarlier, 1}}},
        {"equal source later", "だ,じゃ\nから,けぇ\nだ,や\n", {{3, Why::ShadowedByEarlier, 1}}},
        {"empty-dialect guard still shadows",
         "実,\n実に,じつに\n",
         {{2, Why::ShadowedByEarlier, 1}}},
        {"single-byte start",
         "A,Z\nｱ,ア\n",
         {{1, Why::SingleByteStart, 0}, {2, Why::SingleByteStart, 0}}},
        {"after a single comma",
         "だ,じゃ\n,\nから,けぇ\n,\n",
         {{3, Why::AfterSingleComma, 2}, {4, Why::AfterSingleComma, 2}}},
        {"not a prefix, only shared start", "とても,ぶち\nとっても,ぶち\n", {}},
    };
    for (const auto& c : cases) {
        const auto dic = ParseDictionary(test::Sjis(c.dic), "t.dic");
        EXPECT_EQ(FindDeadRows(*dic), c.expected) << c.name;
    }
}

TEST(FindDeadRows, ARowStartingWithAnUndecodableByteSaysSo) {
    // FD decodes to no character, so row 1 is dead for its start, and the だ behind it does not
    // save it.
    const auto damaged = ParseDictionary("\xFD" + test::Sjis("だ,じゃ\r\nｱ,ア\r\n"), "t.dic");
    EXPECT_EQ(FindDeadRows(*damaged),
              (std::vector<DeadRow>{{1, Why::UndecodableStart, 0}, {2, Why::SingleByteStart, 0}}));
    // A replacement character written in the file is just a single-byte start.
    const auto written = ParseDictionary("\xEF\xBF\xBD,x\r\nだ,じゃ\r\n", "u.dic");
    EXPECT_EQ(FindDeadRows(*written), (std::vector<DeadRow>{{1, Why::SingleByteStart, 0}}));
}

}  // namespace
}  // namespace sorivant
