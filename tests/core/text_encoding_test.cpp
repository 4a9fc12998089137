/*
 * Checks how bytes are matched to an encoding, turned into UTF-16 and turned back. Detection picks
 * a TextEncoding from the bytes alone, and decoding and encoding are then given that value. Input
 * that cannot be converted does not stop either direction: decoding puts in U+FFFD and records the
 * byte offset in DecodeProblems, while encoding puts in a substitute and counts it in the lost
 * argument. The later tests cover text handled in parts, where a character may be cut at the end.
 */
#include <gtest/gtest.h>

#include "core/codecs/TextEncoding.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;

TEST(TextEncoding, DetectsFromTheBytes) {
    // The last five bytes are the three of 。 and then CR LF, so the case that drops four bytes
    // ends in a lone lead byte.
    const std::string utf8 = "今日は雨が降っている。\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding expected;
    } cases[] = {
        {"empty", "", TextEncoding::Cp932},
        {"ASCII", "abc\r\n", TextEncoding::Cp932},
        {"Shift_JIS", Sjis("今日は雨が降っている。\r\n"), TextEncoding::Cp932},
        {"half-width kana", Sjis("ｱｲｳｴｵ"), TextEncoding::Cp932},
        {"UTF-8", utf8, TextEncoding::Utf8},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8, TextEncoding::Utf8Bom},
        {"UTF-16LE with BOM", std::string("\xFF\xFE\x42\x30", 4), TextEncoding::Utf16LeBom},
        {"UTF-16BE with BOM", std::string("\xFE\xFF\x30\x42", 4), TextEncoding::Utf16BeBom},
        {"UTF-8 Latin", "caf\xC3\xA9", TextEncoding::Utf8},
        // Valid as both; as UTF-8 it would be a Samaritan letter and "[".
        {"Shift_JIS that is also UTF-8", Sjis("燿ー"), TextEncoding::Cp932},
        // The bytes before the first one UTF-8 cannot read decide; the damage
        // is then reported where it is.
        {"UTF-8 cut short", utf8.substr(0, utf8.size() - 4), TextEncoding::Utf8},
        {"UTF-8 with one bad byte", "今日は\xFF雨が降っている。", TextEncoding::Utf8},
        {"ASCII, then UTF-8", std::string(3 << 20, 'a') + utf8, TextEncoding::Utf8},
        {"ASCII, then Shift_JIS", std::string(3 << 20, 'a') + Sjis("今日は"), TextEncoding::Cp932},
        {"Shift_JIS with one bad byte", Sjis("今日は") + "\xFF" + Sjis("雨"), TextEncoding::Cp932},
        {"a lone byte UTF-8 cannot read", "\x82", TextEncoding::Cp932},
        // Valid UTF-8 for three bytes, then not; as plausible either way so far.
        {"level-2 kanji, then kana", Sjis("纉あ"), TextEncoding::Cp932},
        {"a lone byte neither can read", "\xFF", TextEncoding::Cp932},
    };
    // Two cases put 3 << 20 (3145728) ASCII bytes in front. A detector that judged just the
    // beginning would see plain ASCII there and answer Cp932 even where UTF-8 follows.
    for (const Case& c : cases) EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.what;
}

TEST(TextEncoding, RoundTripsInEveryEncoding) {
    const std::u16string text = U("一行目、あいう\r\nABC ｱｲｳ 😀\n");
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                           TextEncoding::Utf16BeBom}) {
        // Starts at a value no case expects, so a call that leaves the count unset fails the
        // check.
        std::size_t lost = 99;
        const std::string bytes = EncodeText(text, e, &lost);
        EXPECT_EQ(lost, 0u) << EncodingName(e);
        // This works for UTF-8 without a BOM because the text has Japanese in it; pure ASCII would
        // be detected as Cp932.
        EXPECT_EQ(DetectEncoding(bytes), e) << EncodingName(e);
        DecodeProblems problems;
        EXPECT_EQ(DecodeText(bytes, e, &problems), text) << EncodingName(e);
        EXPECT_TRUE(problems.empty()) << EncodingName(e);
    }
    std::size_t lost = 99;
    // Code page 932 has no 😀. Its two UTF-16 units become a single "?" and count as one loss, not
    // two.
    EXPECT_EQ(DecodeText(EncodeText(text, TextEncoding::Cp932, &lost), TextEncoding::Cp932),
              U("一行目、あいう\r\nABC ｱｲｳ ?\n"));
    EXPECT_EQ(lost, 1u);
}

TEST(TextEncoding, DamagedBytesBecomeReplacementsWithOffsets) {
    DecodeProblems problems;
    // The literal is split because a hex escape runs on through every hex digit: joined up, the
    // "b" would become part of \xFF.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF"
                         "a\xFF"
                         "b\xE3\x81",
                         TextEncoding::Utf8Bom, &problems),
              u"a\uFFFDb\uFFFD");
    // Offsets count the BOM: its bytes are 0 to 2, "a" is 3, the bad byte 4 and "b" 5. The cut-off
    // character at 6 gives one entry and one U+FFFD for its two bytes.
    EXPECT_EQ(problems.offsets, (std::vector<std::size_t>{4, 6}));

    problems = {};
    EXPECT_EQ(
        DecodeText(std::string("\xFF\xFE\x42\x30\x41", 5), TextEncoding::Utf16LeBom, &problems),
        u"\u3042\uFFFD");
    // After the BOM and one whole unit, the odd fifth byte at offset 4 is half a unit and is
    // reported like any other damage.
    EXPECT_EQ(problems.offsets, (std::vector<std::size_t>{4}));
}

TEST(TextEncoding, LoneSurrogatesAreCountedInUnicodeEncodings) {
    std::size_t lost = 0;
    EXPECT_EQ(EncodeText(u"a\xD800", TextEncoding::Utf8, &lost), "a\xEF\xBF\xBD");
    EXPECT_EQ(lost, 1u);
    EXPECT_EQ(EncodeText(u"\xDC00", TextEncoding::Utf16BeBom, &lost),
              std::string("\xFE\xFF\xFF\xFD", 4));
    // The count still held 1 from the call before, so this also shows that it is set afresh;
    // adding to it would give 2.
    EXPECT_EQ(lost, 1u);
}

TEST(TextEncoding, TheStartOfALongerTextIsNotJudgedByACharacterCutShort) {
    const std::string utf8 = "今日は雨が降っている。";
    const std::string sjis = Sjis("今日は雨が降っている。");
    // The final 。 takes three bytes, so cutting one or two leaves an unfinished character and
    // cutting three would leave none.
    for (std::size_t cut = 1; cut < 3; ++cut) {
        const std::string start = utf8.substr(0, utf8.size() - cut);
        EXPECT_EQ(DetectEncoding(start), TextEncoding::Utf8) << cut;
        EXPECT_EQ(DetectEncodingOfStart(start), TextEncoding::Utf8) << cut;
    }
    EXPECT_EQ(DetectEncodingOfStart(sjis.substr(0, sjis.size() - 1)), TextEncoding::Cp932);
}

TEST(TextEncoding, IncompleteTailFollowsTheDecodersReading) {
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        // How many bytes at the end belong to a character not yet complete, and so must wait for
        // the bytes after them.
        std::size_t tail;
    } cases[] = {
        {"complete UTF-8", "a\xE3\x81\x82", TextEncoding::Utf8, 0},
        {"UTF-8 lead alone", "a\xE3", TextEncoding::Utf8, 1},
        {"UTF-8 two of four", "a\xF0\x9F", TextEncoding::Utf8, 2},
        {"UTF-8 three of four", "\xF0\x9F\x98", TextEncoding::Utf8, 3},
        {"Shift_JIS pair", "a\x82\xA0", TextEncoding::Cp932, 0},
        {"Shift_JIS lead alone", "a\x82", TextEncoding::Cp932, 1},
        // 0x82 here is the trail of the pair 0x82 0x82, not a lead.
        {"trail that looks like a lead", "\x82\x82", TextEncoding::Cp932, 0},
        {"lead after a pair", "\x82\x82\x82", TextEncoding::Cp932, 1},
        {"half-width kana", "\xB1", TextEncoding::Cp932, 0},
        {"UTF-16 odd byte", "\x42\x30\x41", TextEncoding::Utf16LeBom, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(IncompleteTail(c.bytes, c.encoding), c.tail) << c.what;
}

TEST(TextEncoding, BodiesDecodeWithoutSkippingAndCountFromTheirBase) {
    DecodeProblems problems;
    // Unlike DecodeText, a body keeps its first bytes as text, so FF FE comes out as U+FEFF.
    EXPECT_EQ(DecodeTextBody(std::string("\xFF\xFE\x42\x30", 4), TextEncoding::Utf16LeBom),
              u"\uFEFF\u3042");
    // The bad byte is at index 1 of this piece, and the base of 100 makes the reported offset 101.
    EXPECT_EQ(DecodeTextBody("a\xFD", TextEncoding::Cp932, &problems, 100), u"a\uFFFD");
    EXPECT_EQ(problems.offsets, (std::vector<std::size_t>{101}));
    // No BOM is written for a body, even in an encoding that has one.
    EXPECT_EQ(EncodeTextBody(u"あ", TextEncoding::Utf8Bom), "あ");
}

}  // namespace
}  // namespace sorivant
