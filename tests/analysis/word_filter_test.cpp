/*
 * Each test parses a small dictionary from Shift_JIS bytes, builds a WordFilter over it and hands
 * the filter to ConvertText, where it decides which matching rows may apply. With null row words
 * the word boundaries alone decide; with a RowWords table, whose entry i belongs to dictionary row
 * i, the lemma, part of speech and register count as well. Rows the filter refuses are collected
 * through KeepHeldBack, called before the conversion it should record. One filter may serve
 * several conversions in turn.
 */
#include <gtest/gtest.h>

#include "analysis/WordFilter.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/Substitutions.h"
#include "tests/support/TestText.h"

namespace sorivant::analysis {
namespace {

using test::Sjis;
using test::U;
using test::U8;

// Texts are UTF-8 here and are turned into Shift_JIS or UTF-16 where they are used. A test whose
// cases share one dictionary leaves dic empty.
struct Case {
    const char* name;
    std::string dic, input, expected;
};

// The rule on word boundaries alone, as a user's dictionary without a row map gets it.
TEST(WordFilter, ChangesOnlyBetweenWordsOrInsideAnEnding) {
    // In くじであてる the match てる lies within the stem of あてる and stays, while in 見てる the same two
    // letters are a contracted ending and become とる.
    const Case cases[] = {
        {"てる inside あてる stays; the copula converts", "てる,とる\nだ。,じゃ。\n",
         "くじであてるのは運だ。", "くじであてるのは運じゃ。"},
        {"the contracted ～てる converts", "てる,とる\n", "何を見てるの", "何を見とるの"},
        {"さい inside なさい stays", "さい,ん\n", "これになさいますか。", "これになさいますか。"},
        {"a change after the invariant stem of a verb", "きなかった,きんかった\n",
         "朝早く起きなかった。", "朝早く起きんかった。"},
        {"an adjective's く said with う", "寒くて,寒うて\n", "寒くて眠れない。",
         "寒うて眠れない。"},
        {"ない of an adjective that is one word stays", "ない,ん\n", "数が少ない。",
         "数が少ない。"},
        {"a verb's negative ending converts", "らない,らん\n", "よく分からない。",
         "よく分からん。"},
        {"a row that rewrites a whole word", "本当に,ほんまに\n", "本当に寒い。", "ほんまに寒い。"},
        {"no row: unchanged", "", "くじであてるのは運だ。", "くじであてるのは運だ。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DictionaryPtr dic = ParseDictionary(Sjis(c.dic), "t.dic");
        WordFilter filter(dic, nullptr);
        EXPECT_EQ(U8(ConvertText(dic, U(c.input), &filter)), c.expected);
    }
}

TEST(WordFilter, NamesWhatItHeldBack) {
    const DictionaryPtr dic = ParseDictionary(Sjis("てる,とる\nじであ,XX\n"), "t.dic");
    WordFilter filter(dic, nullptr);
    std::vector<HeldBack> heldBack;
    // The filter fills this vector while ConvertText runs, so it must outlive the conversion.
    filter.KeepHeldBack(&heldBack);
    EXPECT_EQ(U8(ConvertText(dic, U("くじであてる"), &filter)), "くじであてる");
    ASSERT_EQ(heldBack.size(), 2u);
    // Entries follow the order of the text, not of the dictionary: the second row comes first
    // because it matches at 1, before てる at 4. Rows and positions here count from 0.
    EXPECT_EQ(heldBack[0].row, 1u);  // じであ at 1 starts inside くじ
    EXPECT_EQ(heldBack[0].position, 1u);
    EXPECT_EQ(heldBack[1].row, 0u);  // てる at 4 inside the stem of あてる
    EXPECT_EQ(heldBack[1].position, 4u);
    for (const HeldBack& h : heldBack) EXPECT_EQ(h.reason, HeldBackReason::InsideWord);
}

// Each triple holds lemma, part of speech and registers, in the order of the dictionary's rows.
// The result of ParseRowWord is dereferenced unchecked, so pass only cells it accepts.
RowWordsPtr Words(std::vector<std::array<std::string, 3>> cells) {
    std::vector<RowWord> words;
    for (const auto& [lemma, pos, registers] : cells)
        words.push_back(*ParseRowWord(lemma, pos, registers));
    MorphemeReader reader;
    return std::make_shared<RowWords>(std::move(words), reader);
}

TEST(WordFilter, TheRowsWordMustBeTheWordRead) {
    struct WordCase {
        const char* name;
        std::string dic;
        std::vector<std::array<std::string, 3>> words;
        std::string input, expected;
    };
    // The same letters meet a row in two roles: the だ of 本だ is the copula and changes, the だ of
    // 読んだ marks the past and stays. 家に居る stays for a simpler reason, since the letters いる do not
    // occur in it.
    const WordCase cases[] = {
        {"いる of 居る converts",
         "いる,おる\n",
         {{"いる", "動詞,自立", ""}},
         "家にいる。",
         "家におる。"},
        {"the copula だ converts",
         "だ。,じゃ。\n",
         {{"だ", "助動詞,特殊・ダ", ""}},
         "これは本だ。",
         "これは本じゃ。"},
        {"the past's だ does not",
         "だ。,じゃ。\n",
         {{"だ", "助動詞,特殊・ダ", ""}},
         "本を読んだ。",
         "本を読んだ。"},
        {"ので of のである is not because",
         "ので,けぇ\n",
         {{"ので", "助詞,接続助詞", ""}},
         "問題なのである。",
         "問題なのである。"},
        {"から of because converts",
         "から,けぇ\n",
         {{"から", "助詞,接続助詞", ""}},
         "寒いから帰る。",
         "寒いけぇ帰る。"},
        {"から of a case particle does not",
         "から,けぇ\n",
         {{"から", "助詞,接続助詞", ""}},
         "東京から来た。",
         "東京から来た。"},
        {"another spelling with the same reading",
         "いる,おる\n",
         {{"いる", "動詞,自立", ""}},
         "家に居る。",
         "家に居る。"},
        {"no lemma: only the boundary rule",
         "から,けぇ\n",
         {{"", "", ""}},
         "東京から来た。",
         "東京けぇ来た。"},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DictionaryPtr dic = ParseDictionary(Sjis(c.dic), "t.dic");
        WordFilter filter(dic, Words(c.words));
        EXPECT_EQ(U8(ConvertText(dic, U(c.input), &filter)), c.expected);
    }
}

TEST(WordFilter, AGuardWithARegisterKeepsOnlyThatRegister) {
    // The guard keeps とても寒い as written, but only where the sentence is not casual.
    const DictionaryPtr dic =
        ParseDictionary(Sjis("とても寒い,とても寒い\nとても,ぶち\n"), "t.dic");
    // The guard must come before とても, as the first row that matches wins. In the polite sentence
    // it writes とても寒い back unchanged; in the casual one its registers rule it out, and とても is free
    // to become ぶち.
    WordFilter filter(dic, Words({{"", "", "polite,written"}, {"", "", "casual"}}));
    EXPECT_EQ(U8(ConvertText(dic, U("とても寒いです。とても寒いよね。"), &filter)),
              "とても寒いです。ぶち寒いよね。");
    // With an empty register cell the guard holds in the casual sentence too, and ぶち never gets
    // its turn.
    WordFilter plain(dic, Words({{"", "", ""}, {"", "", "casual"}}));
    EXPECT_EQ(U8(ConvertText(dic, U("とても寒いよね。"), &plain)), "とても寒いよね。");
}

TEST(WordFilter, TheSentencesRegisterMustBeTheRows) {
    const DictionaryPtr dic = ParseDictionary(Sjis("とても,ぶち\n"), "t.dic");
    WordFilter filter(dic, Words({{"", "", "casual"}}));
    const Case cases[] = {
        {"casual speech", "", "とても寒いよね。", "ぶち寒いよね。"},
        {"polite", "", "とても寒いです。", "とても寒いです。"},
        {"written prose", "", "この方法はとても有効である。", "この方法はとても有効である。"},
        {"each sentence its own", "", "とても寒いです。とても寒いよ。",
         "とても寒いです。ぶち寒いよ。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U8(ConvertText(dic, U(c.input), &filter)), c.expected);
    }
}

TEST(WordFilter, KeigoTakesNoDialectButItsGuards) {
    // A row for any register still stays out of keigo; a guard for other registers holds there.
    const DictionaryPtr dic =
        ParseDictionary(Sjis("伺いますから,伺いますから\nますから,ますけぇ\nから,けぇ\n"), "t.dic");
    // In the first sentence the guard for polite speech still holds although 伺います is keigo,
    // whereas ますから and から, open to any register, are kept out. The second sentence is not keigo,
    // and から becomes けぇ.
    WordFilter filter(dic, Words({{"", "", "polite"}, {"", "", ""}, {"", "", ""}}));
    std::vector<HeldBack> heldBack;
    filter.KeepHeldBack(&heldBack);
    EXPECT_EQ(U8(ConvertText(dic, U("明日伺いますから。寒いからね。"), &filter)),
              "明日伺いますから。寒いけぇね。");
    EXPECT_EQ(U8(ConvertText(dic, U("父は出かけておりますから。"), &filter)),
              "父は出かけておりますから。");
    ASSERT_FALSE(heldBack.empty());
    EXPECT_EQ(heldBack.back().reason, HeldBackReason::Register);
}

TEST(WordFilter, ARowEndingInAStopAppliesInItsLineEndFormWhereALineEndEndsTheSentence) {
    // Rows cannot hold a line end: the row map gives だ。 → じゃ。 its form there.
    const DictionaryPtr dic = ParseDictionary(Sjis("だ。,じゃ。\nだよ,じゃよ\n"), "t.dic");
    MorphemeReader reader;
    std::vector<RowWord> words{*ParseRowWord("だ", "助動詞", "", "だ,じゃ"),
                               *ParseRowWord("", "", "")};
    WordFilter filter(dic, std::make_shared<RowWords>(std::move(words), reader));
    // The line ends covered are CRLF, LF, trailing spaces before LF, and the end of the text. In
    // だが the letter is not followed by one, so it stays.
    const std::u16string text = U("それは嘘だ\r\n嘘だ。\nだが違う\n本当だよ\n嘘だ  \n嘘だ");
    EXPECT_EQ(U8(ConvertText(dic, text, &filter)),
              "それは嘘じゃ\r\n嘘じゃ。\nだが違う\n本当じゃよ\n嘘じゃ  \n嘘じゃ");
    // The explanation names the row, its place and its form's length.
    WordFilter explaining(dic,
                          std::make_shared<RowWords>(
                              std::vector<RowWord>{*ParseRowWord("だ", "助動詞", "", "だ,じゃ"),
                                                   *ParseRowWord("", "", "")},
                              reader));
    const auto found = FindSubstitutions(*dic, U("嘘だ\n"), &explaining);
    ASSERT_EQ(found.size(), 1u);
    // Positions of substitutions count from 1, unlike those of HeldBack: だ is the second letter of
    // 嘘だ. Lines of the dictionary count from 1 as well.
    EXPECT_EQ(found[0].position, 2u);
    EXPECT_EQ(found[0].dictionaryLine, 1u);
    // The exact scan has no such form.
    EXPECT_EQ(U8(ConvertText(dic, U("嘘だ\n"))), "嘘だ\n");
    // Nor does a row map whose form has no comma.
    EXPECT_FALSE(ParseRowWord("だ", "助動詞", "", "だじゃ"));
}

TEST(WordFilter, AVeryLongLineIsReadInPieces) {
    // Far beyond one piece, with and without sentence stops to cut after.
    const DictionaryPtr dic = ParseDictionary(Sjis("てる,とる\n"), "t.dic");
    WordFilter filter(dic, nullptr);
    std::string stops, bare;
    for (int i = 0; i < 3000; ++i) stops += "見てる。あてる。";
    for (int i = 0; i < 3000; ++i) bare += "見てるあてる";
    std::string stopsOut, bareOut;
    for (int i = 0; i < 3000; ++i) stopsOut += "見とる。あてる。";
    const std::string converted = U8(ConvertText(dic, U(stops), &filter));
    EXPECT_EQ(converted, stopsOut);
    // Without stops the cuts may fall inside a word; the rest still converts.
    const std::string bareConverted = U8(ConvertText(dic, U(bare), &filter));
    // てる and とる have the same length, so whichever rows apply at the cuts the length must not
    // change; a piece lost or read twice would show here.
    EXPECT_EQ(U(bareConverted).size(), U(bare).size());
}

}  // namespace
}  // namespace sorivant::analysis
