/*
 * Checks the conversion against hand-written cases and against a simple linear scan on random
 * input. A conversion walks the text from left to right, takes the first row in dictionary order
 * that matches at the current place, writes its dialect and goes on after the source. ConvertText
 * does this in one call, ConversionEngine in timed slices with Run until it returns true, and
 * ConvertTextAppend onto existing output; all must give the same text for the same rows.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/engine/ConversionEngine.h"
#include "tests/support/LinearReference.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;
using test::U8;

std::string Convert(const std::string& dicUtf8, const std::string& textUtf8) {
    return U8(ConvertText(ParseDictionary(Sjis(dicUtf8), "t.dic"), U(textUtf8)));
}

struct Case {
    const char* name;
    std::string dic, input, expected;
};

TEST(ConversionEngine, FirstMatchRules) {
    // Row order decides, not length: with とて before とても, the text とても becomes XX and the も left
    // over is copied. A winning row with an empty dialect copies one character and moves on by
    // one, so 実に, keeps 実 and then lets に match. A match has to start at a double-byte character,
    // though it may run on over single-byte ones.
    const Case cases[] = {
        {"no rows: unchanged", "", "今日は雨じゃ。", "今日は雨じゃ。"},
        {"simple replacement", "だ,じゃ\n", "雨だ。", "雨じゃ。"},
        {"earlier shorter row wins over later longer", "とて,XX\nとても,ぶち\n", "とても", "XXも"},
        {"longer row first wins", "とても,ぶち\nとて,XX\n", "とても", "ぶち"},
        {"empty dialect hides later rows and copies one char", "実に,\n実,み\n", "実に", "実に"},
        {"empty dialect still lets the next position match", "実に,\nに,ニ\n", "実に", "実ニ"},
        {"single comma row blocks everything after it", ",\nだ,じゃ\n", "雨だ", "雨だ"},
        {"source longer than the rest never matches", "だろう,じゃろう\n", "だろ", "だろ"},
        {"sources ending exactly at the end of the text", "だろう,じゃろう\nない,ん\nね,のう\n",
         "雨だろう知らないね", "雨じゃろう知らんのう"},
        {"single-byte start never matches", "A,Z\nｱ,ア\n", "AｱA", "AｱA"},
        {"match may run over single-byte chars", "雨A,あめ\n", "雨AB", "あめB"},
        {"output is not re-scanned", "だ,だだ\n", "だ", "だだ"},
        {"matches chain left to right", "雨,あめ\nだ,じゃ\n", "雨だ", "あめじゃ"},
        {"one double-byte char without a row", "だ,じゃ\n", "雨", "雨"},
        {"ascii and half-width katakana unchanged", "だ,じゃ\n", "abc ｱｲｳ 123\n", "abc ｱｲｳ 123\n"},
        {"exact comparison, no normalisation", "Ａ,Ｂ\n", "ＡA", "ＢA"},
        {"equal sources: the first one wins", "だ,じゃ\nだ,や\n", "だ", "じゃ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert(c.dic, c.input), c.expected) << c.name;
    }
    // A lone surrogate is copied; the row after it still applies.
    const auto dic = ParseDictionary(Sjis("だ,じゃ\n"), "t.dic");
    EXPECT_EQ(ConvertText(dic, u"\xD800\x3060"), u"\xD800\x3058\x3083");
}

TEST(ConversionEngine, RunsInSlicesAndKeepsItsDictionary) {
    DictionaryPtr dic = ParseDictionary(Sjis("だ,じゃ\nから,けぇ\n"), "t.dic");
    std::u16string text;
    for (int i = 0; i < 20000; ++i) text += U("雨だから、");
    ConversionEngine engine(dic, text);
    // Watches the first dictionary without owning it. Once dic points to the other one, only the
    // engine's own share can keep it alive.
    const std::weak_ptr<const Dictionary> watch = dic;
    dic = ParseDictionary(Sjis("だ,や\n"), "other.dic");  // a reload mid-run
    ASSERT_FALSE(watch.expired());

    std::size_t slices = 0, lastOutput = 0;
    // With no time allowed, each call must still make some progress, or this loop would never end.
    while (!engine.Run(std::chrono::steady_clock::duration::zero())) {
        ++slices;
        EXPECT_GT(engine.OutputLength(), lastOutput);
        lastOutput = engine.OutputLength();
        // SrcLen is the input still to be converted: it has to be below the full length after the
        // first slice and 0 at the end.
        EXPECT_LT(engine.SrcLen(), engine.InputLength());
    }
    EXPECT_GT(slices, 5u);
    EXPECT_EQ(engine.SrcLen(), 0u);
    std::u16string expected;
    // けぇ and じゃ come from the first dictionary; had the reload taken effect, や would appear in
    // place of じゃ.
    for (int i = 0; i < 20000; ++i) expected += U("雨じゃけぇ、");
    EXPECT_EQ(engine.TakeResult(), expected);
}

// Randomised dictionaries and texts over a small alphabet, so that prefixes,
// duplicates, empty dialects and single-comma rows all occur often; whole and
// line by line.
TEST(ConversionEngine, IndexAgreesWithLinearScan) {
    const std::u16string mixed = U("あいうかきA1ｱ\n");
    // Two letters and long sources: long runs without a branch, which texts
    // follow part of the way or to their end.
    const std::u16string two = U("あい");
    std::u16string alphabet;
    // A fixed seed repeats the same rounds on every run, so a reported round can be reproduced.
    std::mt19937 rng(20261220);
    // Includes both ends: pick(5) gives 0 to 5. Indexing therefore uses size() - 1.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(rng);
    };
    // Reads alphabet by reference, so each round must set it before the first word. The result may
    // be empty.
    auto word = [&](std::size_t maxLen) {
        std::u16string w;
        for (std::size_t i = pick(maxLen); i > 0; --i)
            w.push_back(alphabet[pick(alphabet.size() - 1)]);
        return w;
    };
    for (int round = 0; round < 400; ++round) {
        const bool longSources = round % 2 == 1;
        alphabet = longSources ? two : mixed;
        std::vector<DicRow> rows;
        const std::size_t count = pick(60);
        for (std::size_t r = 0; r < count; ++r) {
            DicRow row{word(longSources ? 12 : 4), pick(5) == 0 ? u"" : word(3)};
            // Most empty sources are drawn again, as a row with an empty source hides all rows
            // after it. Some stay, to cover that case too.
            if (row.SourceText.empty() && pick(3) != 0) row.SourceText = word(3);
            // The Dictionary constructor throws for an empty source with a dialect.
            if (row.SourceText.empty()) row.DialectText.clear();
            rows.push_back(row);
        }
        const auto dic = std::make_shared<const Dictionary>(rows);
        std::vector<DicRow> flatRows = rows;
        for (DicRow& row : flatRows) {
            // A source such as "\n" becomes empty here, so its dialect has to be cleared as above.
            std::erase(row.SourceText, u'\n');
            if (row.SourceText.empty()) row.DialectText.clear();
        }
        const auto flat = std::make_shared<const Dictionary>(flatRows);
        for (int t = 0; t < 5; ++t) {
            const std::u16string text = word(40);
            const std::u16string expected = test::LinearConvert(rows, text);
            ASSERT_EQ(ConvertText(dic, text), expected)
                << "round " << round << " text " << U8(text);
            // Line by line onto what is already there, as a stream goes; exact
            // because no source read from a file holds a line end.
            const std::u16string flatExpected = test::LinearConvert(flatRows, text);
            // This character is in neither alphabet, so the check shows that appending leaves
            // existing output alone.
            std::u16string lines = u"前";
            for (std::size_t from = 0; from < text.size();) {
                const std::size_t end = text.find(u'\n', from);
                // A line keeps its line end: "あ\nい" is converted as "あ\n" and then "い".
                const std::size_t to = end == std::u16string::npos ? text.size() : end + 1;
                ConvertTextAppend(*flat, std::u16string_view(text).substr(from, to - from), lines);
                from = to;
            }
            ASSERT_EQ(lines, u"前" + flatExpected) << "round " << round << " text " << U8(text);
        }
    }
}

TEST(ConversionEngine, RefusesRowsThatWouldNeverConsume) {
    // An empty source matches everywhere and uses up no input, so writing x for it would go on for
    // ever.
    EXPECT_THROW(Dictionary(std::vector<DicRow>{{u"", u"x"}}), DictionaryError);
}

}  // namespace
}  // namespace sorivant
