// Which rows replace what, where; it must agree with the conversion.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine/ConversionEngine.h"
#include "core/engine/Substitutions.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

DictionaryPtr Dic(std::string_view utf8Rows) {
    return ParseDictionary(test::Sjis(utf8Rows), "t.dic");
}

// Rebuilds the output from the substitutions alone.
std::u16string Replay(const Dictionary& dic, std::u16string_view text) {
    std::u16string out;
    std::size_t at = 0;
    // Relies on the substitutions coming in text order without overlapping. Positions and
    // dictionary lines are 1-based, hence each - 1.
    for (const Substitution& s : FindSubstitutions(dic, text)) {
        out.append(text.substr(at, s.position - 1 - at));
        out += dic.DicTable()[s.dictionaryLine - 1].DialectText;
        // at is an index into the input, so it moves on by the length of the source and not of the
        // dialect text.
        at = s.position - 1 + dic.DicTable()[s.dictionaryLine - 1].SourceText.size();
    }
    out.append(text.substr(at));
    return out;
}

TEST(Substitutions, PositionsLinesAndRows) {
    const auto dic = Dic("だから,じゃけぇ\r\nとても,ぶち\r\nだ,じゃ\r\n");
    const std::u16string text = test::U("とてもだ。\r\nabだから\nxだ");
    // とてもだ。 and CR LF take 7 characters and ab two more, so だから starts at 10. There row 1 is tried
    // before row 3, so だ does not match on its own.
    const auto found = FindSubstitutions(*dic, text);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].position, 1u);
    EXPECT_EQ(found[0].dictionaryLine, 2u);
    EXPECT_EQ(found[1].position, 4u);
    EXPECT_EQ(found[1].dictionaryLine, 3u);
    // After CR LF: line 2, column 3 (after "ab").
    EXPECT_EQ(found[2].position, 10u);
    EXPECT_EQ(found[2].line, 2u);
    EXPECT_EQ(found[2].column, 3u);
    EXPECT_EQ(found[2].dictionaryLine, 1u);
    EXPECT_EQ(found[3].line, 3u);
    EXPECT_EQ(found[3].column, 2u);
}

TEST(Substitutions, EmptyDialectRowsAndSingleByteStartsReplaceNothing) {
    // The empty row hides the later one at its position, exactly as in the conversion.
    const auto dic = Dic("すこし,\r\nすこ,X\r\nこし,腰\r\n");
    // At position 1 the empty row matches first, so すこ never gets its turn and one character
    // passes unchanged. The scan goes on at position 2, where こし matches row 3.
    const std::u16string text = test::U("すこし");
    const auto found = FindSubstitutions(*dic, text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].position, 2u);
    EXPECT_EQ(found[0].dictionaryLine, 3u);
    EXPECT_TRUE(FindSubstitutions(*Dic("a,b\r\n"), u"aaa").empty());
}

TEST(Substitutions, ReplayReproducesConversionWithShippedDictionary) {
    const std::filesystem::path data = std::filesystem::path(SORIVANT_SOURCE_DIR) / "data";
    const auto dic = ParseDictionary(test::ReadFileBytes(data / u8"広島弁.dic"), "広島弁.dic");
    for (const char* s : {"今日は雨が降っているから、早く帰りなさい。\n明日は会議があります。",
                          "そうですね、ちょっと待ってください。", "abc、とても寒いです！"}) {
        const std::u16string text = test::U(s);
        // Replay knows nothing but the list of substitutions, so an entry that is missing or
        // misplaced shows up as a different text.
        EXPECT_EQ(test::U8(Replay(*dic, text)), test::U8(ConvertText(dic, text))) << s;
    }
}

}  // namespace
}  // namespace sorivant
