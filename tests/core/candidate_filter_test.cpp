/*
 * Checks conversion with a filter that may refuse a dictionary row at a given position, so that a
 * later row gets its turn. Small tables fix the rules by hand; random dictionaries then compare
 * the real code with a plain linear scan that asks the same rule. Whole conversion, conversion in
 * slices, the substitution list and the place map must all agree with that scan. Each of these
 * runs gets a filter of its own, because a filter holds the text and the questions of one run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <numeric>
#include <random>

#include "core/codecs/Cp932.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/PlaceMap.h"
#include "core/engine/Substitutions.h"
#include "tests/support/LinearReference.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;
using test::U8;

// Refuses what refuse says, and keeps every question it was asked.
class RuleFilter : public CandidateFilter {
  public:
    using Rule = std::function<bool(std::uint32_t row, std::size_t pos)>;
    explicit RuleFilter(Rule refuse) : refuse_(std::move(refuse)) {}
    void Start(std::u16string_view text) override {
        // A view, not a copy: the text must outlive the questions that Allows checks against it.
        text_ = text;
        ++starts;
    }
    bool Allows(std::uint32_t row, std::size_t pos, std::size_t length) override {
        // The match must lie inside the text given to Start; without that call text_ is empty and
        // a match of any length fails here.
        EXPECT_LE(pos + length, text_.size());
        // Recorded before the answer, so refused rows are in the list too.
        asked.push_back(row);
        return !refuse_(row, pos);
    }
    void KeepHeldBack(std::vector<HeldBack>*) override {}
    std::vector<std::uint32_t> asked;
    int starts = 0;

  private:
    Rule refuse_;
    std::u16string_view text_;
};

// The specified scan with the filter's question put before each match.
std::u16string FilteredReference(const std::vector<DicRow>& rows, std::u16string_view text,
                                 const RuleFilter::Rule& refuse) {
    // The reference asks whether a row is allowed, the opposite of refuse, hence the negation.
    return test::LinearConvertAsking(
        rows, text, [&](std::uint32_t row, std::size_t pos) { return !refuse(row, pos); });
}

TEST(CandidateFilter, RefusedRowsGiveWayToTheNextInFileOrder) {
    struct Case {
        const char* name;
        std::string dic, input;
        std::vector<std::uint32_t> refused;
        std::string expected;
    };
    // The first row in file order wins, not the longest: with とて before とても, the input とても gives
    // XX and a copied も.
    const Case cases[] = {
        {"nothing refused: the specified scan", "とて,XX\nとても,ぶち\n", "とても", {}, "XXも"},
        {"a refused shorter row lets a later longer one win",
         "とて,XX\nとても,ぶち\n",
         "とても",
         {0},
         "ぶち"},
        {"all refused: copied", "とて,XX\nとても,ぶち\n", "とても", {0, 1}, "とても"},
        {"a second row with the same source", "だ,じゃ\nだ,や\n", "雨だ", {0}, "雨や"},
        {"an empty dialect allowed still hides later rows", "実に,\n実,み\n", "実に", {}, "実に"},
        {"an empty dialect refused does not", "実に,\n実,み\n", "実に", {0}, "みに"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DictionaryPtr dic = ParseDictionary(Sjis(c.dic), "t.dic");
        RuleFilter filter([&](std::uint32_t row, std::size_t) {
            return std::find(c.refused.begin(), c.refused.end(), row) != c.refused.end();
        });
        EXPECT_EQ(U8(ConvertText(dic, U(c.input), &filter)), c.expected);
        // Each input has candidates at one position only, so rows asked in file order give a
        // sorted list.
        EXPECT_TRUE(std::is_sorted(filter.asked.begin(), filter.asked.end()));
    }
}

TEST(CandidateFilter, AgreesWithTheReferenceOnRandomTexts) {
    // Few characters so that sources overlap and nest; rows repeat sources.
    const std::u16string alphabet = u"あいうだなA";
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(23);
    auto word = [&](std::size_t most) {
        std::u16string w;
        for (std::size_t n = 1 + random() % most; n > 0; --n) w += alphabet[random() % 6];
        return w;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<DicRow> rows;
        for (int r = 0; r < 12; ++r) {
            // About one row in five has an empty dialect: when allowed, its source is copied and
            // later rows are still hidden.
            const std::u16string dialect = random() % 5 == 0 ? u"" : word(3);
            rows.push_back({word(4), dialect});
        }
        const DictionaryPtr dic = std::make_shared<Dictionary>(rows);
        const std::uint32_t salt = random();
        const RuleFilter::Rule refuse = [salt](std::uint32_t row, std::size_t pos) {
            // The answer depends only on row, position and salt, never on earlier questions, so
            // each run below meets the same refusals, about one in three.
            return ((row * 2654435761u) ^ (pos * 40503u) ^ salt) % 3 == 0;
        };
        const std::u16string text = word(60);
        const std::u16string expected = FilteredReference(rows, text, refuse);

        RuleFilter whole(refuse);
        EXPECT_EQ(ConvertText(dic, text, &whole), expected);
        EXPECT_EQ(whole.starts, 1);

        // In slices as the window runs it.
        ConversionEngine engine(dic, text, std::make_unique<RuleFilter>(refuse));
        // Run returns true once the text is finished, and the result is taken only then. With no
        // time allowed it may stop early, so the filter has to carry on across calls.
        while (!engine.Run(std::chrono::nanoseconds(0))) {
        }
        EXPECT_EQ(engine.TakeResult(), expected);

        // The explanation follows the same choices.
        RuleFilter explained(refuse);
        std::u16string rebuilt;
        std::size_t at = 0;
        for (const Substitution& s : FindSubstitutions(*dic, text, &explained)) {
            // position and dictionaryLine count from 1. With at 0 and position 4, the three units
            // before the match are copied. An allowed row with an empty dialect must not be
            // listed, or its source would be lost here.
            rebuilt.append(text, at, s.position - 1 - at);
            rebuilt += rows[s.dictionaryLine - 1].DialectText;
            at = s.position - 1 + rows[s.dictionaryLine - 1].SourceText.size();
        }
        rebuilt.append(text, at);
        EXPECT_EQ(rebuilt, expected);

        // Every place lands where the filtered substitutions put it.
        std::vector<std::size_t> places(text.size() + 1);
        // One place before each unit and one at the end of the text, hence size + 1.
        std::iota(places.begin(), places.end(), std::size_t{0});
        const std::vector<MappedPlace> mapped =
            MapPlaces(dic, text, places, std::make_unique<RuleFilter>(refuse));
        RuleFilter again(refuse);
        std::vector<MappedPlace> want(text.size() + 1);
        // Outside replacements a place moves by what the replacements before it added.
        std::size_t in = 0;
        // Signed, because a dialect shorter than its source moves later places back.
        std::ptrdiff_t shift = 0;
        auto moved = [&](std::size_t p) {
            return static_cast<std::size_t>(std::ptrdiff_t(p) + shift);
        };
        for (const Substitution& s : FindSubstitutions(*dic, text, &again)) {
            const std::size_t from = s.position - 1;
            const DicRow& row = rows[s.dictionaryLine - 1];
            for (; in <= from; ++in) want[in] = {moved(in), moved(in)};
            // A place strictly inside a source maps to the whole replacement. For three units at 0
            // replaced by two, places 1 and 2 become {0, 2}, while place 3 is outside again and
            // moves by -1 to 2.
            for (; in < from + row.SourceText.size(); ++in)
                want[in] = {moved(from), moved(from) + row.DialectText.size()};
            // Changed only after both loops, since the start of this replacement moves by the
            // earlier ones alone.
            shift += std::ptrdiff_t(row.DialectText.size()) - std::ptrdiff_t(row.SourceText.size());
        }
        for (; in <= text.size(); ++in) want[in] = {moved(in), moved(in)};
        EXPECT_EQ(mapped, want);
    }
}

TEST(CandidateFilter, NoFilterIsTheSpecifiedScan) {
    const DictionaryPtr dic = ParseDictionary(Sjis("とて,XX\nとても,ぶち\nだ,じゃ\n"), "t.dic");
    const std::u16string text = U("とてもだ");
    std::u16string out;
    ConvertTextAppend(*dic, text, out, nullptr);
    EXPECT_EQ(U8(out), "XXもじゃ");
}

}  // namespace
}  // namespace sorivant
