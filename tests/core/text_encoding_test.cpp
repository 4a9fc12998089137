/*
 * Checks the conversions between raw bytes and UTF-16 text: picking an encoding from the bytes,
 * encoding, decoding, and measuring a character cut off at the end. Losses come back through
 * out-parameters, a count when encoding and byte offsets when decoding, so the tests compare those
 * along with the text. No state is shared between tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "core/codecs/TextEncoding.h"
#include "core/textfile/TextFile.h"
#include "tests/support/DetectionCases.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;

// The table every front end is tested on; here the rule itself and the
// window's reading of a text file.
TEST(TextEncoding, DetectsFromTheBytes) {
    const auto cases = test::DetectionCases();
    ASSERT_FALSE(cases.empty());
    for (const test::DetectionCase& c : cases) {
        const auto unread = FindUnreadEncoding(c.bytes);
        // A refused case must be named by FindUnreadEncoding. It skips the detection checks below,
        // which are for bytes that can be read.
        if (c.Refused()) {
            ASSERT_TRUE(unread.has_value()) << c.name;
            EXPECT_EQ(unread->name, c.RefusedName()) << c.name;
            continue;
        }
        EXPECT_FALSE(unread.has_value()) << c.name;
        EXPECT_EQ(EncodingName(DetectEncoding(c.bytes)), c.expected) << c.name;
        EXPECT_EQ(EncodingName(OpenTextFile(c.bytes).layout.encoding), c.expected) << c.name;
    }
}

TEST(TextEncoding, RoundTripsInEveryEncoding) {
    const std::u16string text = U("一行目、あいう\r\nABC ｱｲｳ 😀\n");
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                           TextEncoding::Utf16BeBom}) {
        // Starts at 99 so that the zero expected below has to be written by EncodeText and cannot
        // be left over.
        std::size_t lost = 99;
        const std::string bytes = EncodeText(text, e, &lost);
        EXPECT_EQ(lost, 0u) << EncodingName(e);
        EXPECT_EQ(DetectEncoding(bytes), e) << EncodingName(e);
        DecodeProblems problems;
        EXPECT_EQ(DecodeText(bytes, e, &problems), text) << EncodingName(e);
        EXPECT_TRUE(problems.empty()) << EncodingName(e);
    }
    std::size_t lost = 99;
    // The emoji is two UTF-16 units, yet it costs one question mark and one loss: it is replaced
    // as a character, not by halves.
    EXPECT_EQ(DecodeText(EncodeText(text, TextEncoding::Cp932, &lost), TextEncoding::Cp932),
              U("一行目、あいう\r\nABC ｱｲｳ ?\n"));
    EXPECT_EQ(lost, 1u);
}

TEST(TextEncoding, DamagedBytesBecomeReplacementsWithOffsets) {
    DecodeProblems problems;
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF"
                         "a\xFF"
                         "b\xE3\x81",
                         TextEncoding::Utf8Bom, &problems),
              u"a\uFFFDb\uFFFD");
    // The byte order mark takes bytes 0 to 2, a is 3, 0xFF is 4 and b is 5. The cut sequence 0xE3
    // 0x81 starts at 6 and gives one replacement for its two bytes.
    EXPECT_EQ(problems.offsets, (std::vector<std::size_t>{4, 6}));

    problems = {};
    EXPECT_EQ(
        DecodeText(std::string("\xFF\xFE\x42\x30\x41", 5), TextEncoding::Utf16LeBom, &problems),
        u"\u3042\uFFFD");
    EXPECT_EQ(problems.offsets, (std::vector<std::size_t>{4}));
}

TEST(TextEncoding, LoneSurrogatesAreCountedInUnicodeEncodings) {
    std::size_t lost = 0;
    EXPECT_EQ(EncodeText(u"a\xD800", TextEncoding::Utf8, &lost), "a\xEF\xBF\xBD");
    EXPECT_EQ(lost, 1u);
    // lost still holds 1 from the call above, so getting 1 again shows that the count is set and
    // not added to.
    EXPECT_EQ(EncodeText(u"\xDC00", TextEncoding::Utf16BeBom, &lost),
              std::string("\xFE\xFF\xFF\xFD", 4));
    EXPECT_EQ(lost, 1u);
}

TEST(TextEncoding, TheStartOfALongerTextIsNotJudgedByACharacterCutShort) {
    const std::string utf8 = "今日は雨が降っている。";
    const std::string sjis = Sjis("今日は雨が降っている。");
    // The last character is three bytes in UTF-8, so cutting one or two leaves part of it behind.
    // In code page 932 it is two bytes, and cutting one leaves a lead byte.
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
    // A body has no mark to skip, so 0xFF 0xFE is read as the character U+FEFF.
    EXPECT_EQ(DecodeTextBody(std::string("\xFF\xFE\x42\x30", 4), TextEncoding::Utf16LeBom),
              u"\uFEFF\u3042");
    EXPECT_EQ(DecodeTextBody("a\xFD", TextEncoding::Cp932, &problems, 100), u"a\uFFFD");
    // The bad byte is at index 1 and the base is 100, hence 101.
    EXPECT_EQ(problems.offsets, (std::vector<std::size_t>{101}));
    // No byte order mark is written, although the encoding is the one that has it.
    EXPECT_EQ(EncodeTextBody(u"あ", TextEncoding::Utf8Bom), "あ");
}

}  // namespace
}  // namespace sorivant
