/*
 * Checks that converting CP932 bytes directly gives the same output, the same unmappable count and
 * the same first bad byte as ConvertThroughText. The conversion tests build a dictionary, take its
 * Cp932Index and run ConvertCp932Until on raw bytes, which fills an output string and returns a
 * Cp932Scan. The hard part is characters with more than one code: the code table test pins down
 * how their codes are listed, and later tests use ∵, ≒ and 纊 to cover matching, keeping the
 * input's own code and refusing an index. The random test at the end mixes all of this.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/codecs/Cp932Codes.h"

#include "core/engine/Cp932Conversion.h"
#include "tests/support/Cp932Reference.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::ConvertThroughText;
using test::Sjis;

// The rows are written in UTF-8 and turned into CP932 bytes first, so the parser reads what a
// CP932 file would hold.
DictionaryPtr Dic(const std::string& utf8) { return ParseDictionary(Sjis(utf8), "t.dic"); }

// Passing in.size() as until makes the scan cover the whole input, so it should end early only at
// a byte that does not decode.
std::string Bytes(const Dictionary& dic, std::string_view in, Cp932Scan* scan = nullptr) {
    std::string out;
    const Cp932Scan s = ConvertCp932Until(dic.Cp932Index(), in, in.size(), out);
    if (scan) *scan = s;
    return out;
}

// Tries each value from 1 to 0xFFFF as bytes, high byte first: 0x81E6 becomes 81 E6, while 0x41
// stays one byte.
TEST(Cp932Codes, EveryCodeIsListedForTheCharacterItReadsAsWindowsOwnFirst) {
    for (unsigned code = 1; code <= 0xFFFF; ++code) {
        std::string bytes;
        if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
        DecodeProblems problems;
        const std::u16string text = DecodeCp932(bytes, &problems);
        // Only values that read as exactly one character concern the table. A lone lead byte such
        // as 0x81 is a problem, and 0x0141 reads as two characters.
        if (!problems.empty() || text.size() != 1) continue;
        const cp932::CodesOfChar codes = cp932::CodesOf(text[0]);
        // Only the first count entries are filled, so the search must end there and not at the end
        // of the array.
        const auto* end = codes.codes.begin() + codes.count;
        EXPECT_NE(std::find(codes.codes.begin(), end, code), end) << std::hex << code;
        // The encoder has a single choice for each character, and codes[0] must be that choice, or
        // bytes written from the table would differ from encoded text.
        const std::string windows = EncodeCp932(text);
        const unsigned first = codes.codes[0];
        std::string firstBytes;
        if (first > 0xFF) firstBytes.push_back(static_cast<char>(first >> 8));
        firstBytes.push_back(static_cast<char>(first & 0xFF));
        EXPECT_EQ(windows, firstBytes) << std::hex << code;
        EXPECT_EQ(cp932::HasSeveralCodes(text[0]), codes.count > 1) << std::hex << code;
    }
}

TEST(Cp932Conversion, ReplacesWhatTheDecodedConversionReplaces) {
    struct Case {
        const char* name;
        std::string dic, input;
    };
    // The expected output is not spelled out: the name tells what a case aims at, and the
    // reference conversion supplies the answer. In the trail byte case ソ is 83 5C, whose second
    // byte equals a backslash, so a search that ignored character bounds could go wrong there.
    const Case cases[] = {
        {"simple replacement", "だ,じゃ\n", "雨だ。"},
        {"earlier shorter row wins", "とて,XX\nとても,ぶち\n", "とても"},
        {"longer row first wins", "とても,ぶち\nとて,XX\n", "とても"},
        {"empty dialect copies one character", "実に,\n実,み\nに,ニ\n", "実に"},
        {"a row with an empty source ends the rows", ",\nだ,じゃ\n", "雨だ"},
        {"source longer than the rest", "だろう,じゃろう\n", "だろ"},
        {"single-byte start never matches", "A,Z\nｱ,ア\n", "AｱA"},
        {"a match runs over single-byte characters", "雨Aｱ,あめ\n", "雨AｱB"},
        {"output is not scanned again", "だ,だだ\n", "だだ"},
        {"line ends and ASCII between", "だ,じゃ\nから,けぇ\n", "abc だ\r\nから\n\nxyz"},
        {"a trail byte that looks like ASCII", "ソ,そ\n", "ソ\\ソ"},
        {"a dialect text the code page cannot hold", "だ,é\n", "だだ"},
    };
    for (const Case& c : cases) {
        const auto dic = Dic(c.dic);
        const std::string in = Sjis(c.input);
        std::string expected;
        const Cp932Scan want = ConvertThroughText(*dic, in, expected);
        Cp932Scan got;
        EXPECT_EQ(Bytes(*dic, in, &got), expected) << c.name;
        EXPECT_EQ(got.unmappable, want.unmappable) << c.name;
        // These inputs hold no undecodable byte, so the scan has to reach the end.
        EXPECT_EQ(got.stopped, in.size()) << c.name;
    }
}

// The parsed row holds ∵ as one character, yet input bytes with each of its three codes must find
// it.
TEST(Cp932Conversion, EveryCodeOfACharacterLeadsToItsRowsAndIsKeptWhereLeftAlone) {
    // ∵ is 81E6, 879A or FA5B; ≒ is 81E0 or 8790.
    const auto dic = Dic("∵だ,じゃけえ\n");
    ASSERT_TRUE(dic->Cp932Index().Usable());
    const std::string da = Sjis("だ");
    for (const std::string because : {"\x81\xE6", "\x87\x9A", "\xFA\x5B"})
        EXPECT_EQ(Bytes(*dic, because + da), Sjis("じゃけえ"));
    // No ∵ here is followed by だ, so nothing matches and the bytes must come out as they went in.
    // Decoding and encoding again would not do: 81E0 and 8790 read as the same character and would
    // both become one code.
    const std::string mixed = "\x81\xE0\x87\x90\xFA\x5B\xFA\x5B" + Sjis("雨");
    EXPECT_EQ(Bytes(*dic, mixed), mixed);
}

TEST(Cp932Conversion, StopsAtTheFirstUndecodableByteAsTheDecoderDoes) {
    const auto dic = Dic("だ,じゃ\n雨だ,あめじゃ\n");
    const std::string da = Sjis("だ"), ame = Sjis("雨");
    // 雨 stands right before several of the bad bytes and could begin the row 雨だ, so a match must
    // not reach across the break to the だ behind it.
    const std::string inputs[] = {
        da + ame + "\x81",           // a lead byte at the end
        da + ame + "\x81\x0A" + da,  // a lead byte without its trail
        da + "\x85\x40" + da,        // an unassigned pair
        ame + "\xFD" + da,           // bytes that are never text
        da + "\xFF",
        ame + "\x82\x7F" + da,     // 0x7F is no trail byte
        "\xA0\x80" + da + "\xA0",  // bytes that are text on their own
    };
    for (const std::string& in : inputs) {
        std::string expected;
        const Cp932Scan want = ConvertThroughText(*dic, in, expected);
        Cp932Scan got;
        EXPECT_EQ(Bytes(*dic, in, &got), expected);
        EXPECT_EQ(got.badByte, want.badByte);
        // kNone is no position in the input, so stopped is compared with badByte only when a bad
        // byte was found.
        if (got.badByte != Cp932Scan::kNone) {
            EXPECT_EQ(got.stopped, got.badByte);
        }
    }
}

TEST(Cp932Conversion, StopsAtUntilOrPastItInsideAReplacement) {
    const auto dic = Dic("雨だ,あめじゃ\n");
    const std::string in = Sjis("雨だ雨だ");
    std::string out;
    // 雨だ takes four bytes. With until at 2 the match begun at byte 0 is still completed, so the
    // scan stops at 4 and leaves the second 雨だ unconverted.
    EXPECT_EQ(ConvertCp932Until(dic->Cp932Index(), in, 2, out).stopped, 4u);
    EXPECT_EQ(out, Sjis("あめじゃ"));
    out.clear();
    // Past until the bytes are only looked at: a bad byte there is not reported.
    EXPECT_EQ(ConvertCp932Until(dic->Cp932Index(), in + "\xFF", 4, out).badByte, Cp932Scan::kNone);
}

// Two kinds of dialect text make the index unusable: a character with several codes, here ≒, and
// half of a surrogate pair. The last dictionary stays usable because its first row starts with a
// single-byte character, which never begins a match, and its third stands behind the empty row
// that ends the rows.
TEST(Cp932Conversion, ADialectTextWhoseCodesDependOnTheInputIsNotServed) {
    EXPECT_FALSE(Dic("だ,≒\n")->Cp932Index().Usable());
    EXPECT_FALSE(Dictionary(std::vector<DicRow>{{u"だ", u"\xD800"}}).Cp932Index().Usable());
    // A whole pair is one "?" wherever it stands.
    const Dictionary pair(std::vector<DicRow>{{u"だ", u"x\xD83D\xDE00"}});
    ASSERT_TRUE(pair.Cp932Index().Usable());
    Cp932Scan scan;
    EXPECT_EQ(Bytes(pair, Sjis("だだ"), &scan), "x?x?");
    // The count goes by characters, not UTF-16 units: each だ brings in one emoji of two units, so
    // two replacements give 2 and not 4.
    EXPECT_EQ(scan.unmappable, 2u);
    // Rows that can never match do not count.
    EXPECT_TRUE(Dic("A,≒\n,\nだ,≒\n")->Cp932Index().Usable());
}

// Random dictionaries and texts over characters of every kind, duplicates
// included; with one code for each character the bytes are the same, and with
// several the text they read as is.
TEST(Cp932Conversion, MatchesTheDecodedConversionOnRandomTexts) {
    // Each inner list holds codes of one character, so picking within a list changes the bytes but
    // not the text. The single-byte entries can stand inside a match but never begin one.
    const std::vector<std::vector<std::string>> chars = {
        {Sjis("だ")},
        {Sjis("じ")},
        {Sjis("ゃ")},
        {Sjis("雨")},
        {Sjis("ろ")},
        {"a"},
        {"\n"},
        {"\xB1"},                              // ｱ
        {"\x81\xE0", "\x87\x90"},              // ≒
        {"\x81\xE6", "\x87\x9A", "\xFA\x5B"},  // ∵
        {"\xFA\x5C", "\xED\x40"},              // 纊
    };
    // The empty text makes rows that match without replacing anything, which can hide later rows
    // at the same place.
    const std::vector<std::u16string> dialects = {u"", u"じゃ", u"け", u"X", u"é", u"ｹｪ"};
    // The seed is fixed and the standard defines the engine's sequence, so each run sees the same
    // rounds and a failure can be repeated.
    std::mt19937 rng(26);
    for (int round = 0; round < 400; ++round) {
        std::vector<DicRow> rows(1 + rng() % 12);
        std::string dicBytes;
        for (DicRow& row : rows) {
            std::string source;
            for (std::size_t k = 1 + rng() % 4; k > 0; --k) {
                const auto& codes = chars[rng() % (chars.size() - 1)];  // no line end
                source += codes[rng() % codes.size()];
            }
            row = {DecodeCp932(source), dialects[rng() % dialects.size()]};
            // Kept for the failure message alone, and holds just the sources, not the dialect
            // texts.
            dicBytes += source + ",";
        }
        const auto dic = std::make_shared<const Dictionary>(std::move(rows));
        ASSERT_TRUE(dic->Cp932Index().Usable());
        // Odd rounds pick a code anew at each place, so one text may hold both 81E0 and 8790. Even
        // rounds use the code in chosen for a character throughout the text.
        const bool mixed = round % 2 == 1;
        std::vector<std::size_t> chosen(chars.size());
        for (std::size_t c = 0; c < chars.size(); ++c) chosen[c] = rng() % chars[c].size();
        std::string in;
        // The length runs from 0 to 39, so an empty text is a possible input too.
        const int length = static_cast<int>(rng() % 40);
        for (int k = 0; k < length; ++k) {
            const std::size_t c = rng() % chars.size();
            in += chars[c][mixed ? rng() % chars[c].size() : chosen[c]];
        }
        std::string expected;
        const Cp932Scan want = ConvertThroughText(*dic, in, expected);
        Cp932Scan got;
        const std::string out = Bytes(*dic, in, &got);
        EXPECT_EQ(got.unmappable, want.unmappable);
        if (mixed)
            EXPECT_EQ(DecodeCp932(out), DecodeCp932(expected)) << dicBytes << "|" << in;
        else
            EXPECT_EQ(out, expected) << dicBytes << "|" << in;
    }
}

}  // namespace
}  // namespace sorivant
