/*
 * Checks strict conversion between UTF-8 and UTF-16, first on whole strings, then on text added
 * piece by piece. DecodeUtf8 is the reference: the appending and block-wise forms must give the
 * same text and the same error offsets. Decoding refuses malformed bytes and says where they
 * begin, whereas encoding does not fail on a lone surrogate but writes U+FFFD.
 */
#include <gtest/gtest.h>

#include "core/codecs/Utf8.h"

namespace sorivant {
namespace {

TEST(Utf8, RoundTripsAllPlanes) {
    // Covers the forms of one, two, three and four bytes, the last of which needs a surrogate pair
    // in UTF-16.
    const std::u16string text = u"A\u00E9\u3042\uFF71\U0001F600\uFFFF";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(EncodeUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Utf8, RejectsMalformedInputWithOffset) {
    struct Case {
        std::string bytes;
        // Where the malformed character begins, not the byte that proves it wrong: in
        // "a\xE0\x80\xAF" the fault shows at index 2, but the offset is 1.
        std::size_t offset;
    } cases[] = {
        {"ab\x80", 2},            // stray continuation
        {"a\xE3\x81", 1},         // truncated at the end
        {"\xC0\xAF", 0},          // a lead byte that only ever starts an overlong form
        {"a\xE0\x80\xAF", 1},     // overlong "/" in three bytes: valid lead and trail bytes
        {"\xF0\x8F\xBF\xBF", 0},  // overlong U+FFFF in four bytes
        {"x\xED\xA0\x80", 1},     // encoded surrogate
        {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
        {"\xE3(\x82", 0},
    };
    for (const auto& c : cases) {
        std::size_t at = 99;
        EXPECT_FALSE(DecodeUtf8(c.bytes, &at)) << testing::PrintToString(c.bytes);
        EXPECT_EQ(at, c.offset) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, AppendingDecodesLikeTheWholeText) {
    const std::string inputs[] = {
        "",
        "plain ascii, more than eight bytes",
        "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80z",
        "ab\x80",
        "a\xE3\x81",
        "x\xED\xA0\x80",
        "\xE3(\x82",
        "12345678\xC0\xAF",
    };
    for (const auto& bytes : inputs) {
        std::size_t wholeAt = 99;
        const auto whole = DecodeUtf8(bytes, &wholeAt);
        // Starts with text already in it, to show that decoding adds to the string and does not
        // replace it.
        std::u16string out = u"前";
        std::size_t at = 99;
        const bool ok = DecodeUtf8Append(bytes, out, &at, 100);
        EXPECT_EQ(ok, whole.has_value()) << testing::PrintToString(bytes);
        if (whole) {
            EXPECT_EQ(out, u"前" + *whole);
        } else {
            // The base of 100 is added to the offset: for eight digits and then a bad byte at 8,
            // the result is 108.
            EXPECT_EQ(at, wholeAt + 100) << testing::PrintToString(bytes);
            // What comes before the bad byte is kept.
            EXPECT_EQ(out, u"前" + *DecodeUtf8(bytes.substr(0, wholeAt)));
        }
    }
}

// Cut at every place, a cut-off character carried over: the same text.
TEST(Utf8, BlockByBlockDecodesLikeTheWholeText) {
    const std::string bytes = "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80z\xEF\xBF\xBF\xC2\x80";
    const std::u16string expected = *DecodeUtf8(bytes);
    for (std::size_t block = 1; block <= bytes.size(); ++block) {
        std::u16string out;
        std::string pending;
        for (std::size_t at = 0; at < bytes.size(); at += block) {
            pending += bytes.substr(at, block);
            if (at + block >= bytes.size()) {
                // No bytes follow the last block, so a cut-off character would now be an error.
                // That is why the strict form is used here.
                ASSERT_TRUE(DecodeUtf8Append(pending, out));
                break;
            }
            const auto used = DecodeUtf8WholeChars(pending, out);
            ASSERT_TRUE(used) << "block " << block;
            // Drops what was decoded and keeps the cut-off rest. With blocks of two, "A\xC3" uses
            // one byte, and \xC3 waits for \xA9 in the next block.
            pending.erase(0, *used);
        }
        EXPECT_EQ(out, expected) << "block " << block;
    }
}

TEST(Utf8, WholeCharsLeavesOnlyACharacterCutOffWellFormed) {
    std::u16string out;
    EXPECT_EQ(DecodeUtf8WholeChars("a\xE3\x81", out), 1u);
    // Three good bytes of a four-byte character: not an error, but nothing is used yet.
    EXPECT_EQ(DecodeUtf8WholeChars("\xF0\x9F\x98", out), 0u);
    EXPECT_EQ(out, u"a");
    std::size_t at = 99;
    // The "(" can never continue \xE3, so waiting for more bytes would not help and the call
    // fails. The character begins at index 2, which with the base of 10 gives 12.
    EXPECT_FALSE(DecodeUtf8WholeChars("ab\xE3(", out, &at, 10));  // bad continuation
    EXPECT_EQ(at, 12u);
    EXPECT_FALSE(DecodeUtf8WholeChars("\xFF", out, &at));
    EXPECT_EQ(at, 0u);
}

TEST(Utf8, AppendingEncodesLikeTheWholeText) {
    // The third text holds lone surrogates, two of them side by side in the wrong order, so they
    // do not form a pair. The last is 50 units of three bytes each, the largest growth per unit.
    for (const std::u16string& text :
         {std::u16string(), std::u16string(u"A\u00E9\u3042\U0001F600\uFFFF"),
          std::u16string(u"\xD800x\xDC00\xDBFF"), std::u16string(50, u'\U00000800')}) {
        std::string out = "head";
        EncodeUtf8Append(text, out);
        EXPECT_EQ(out, "head" + EncodeUtf8(text));
    }
}

}  // namespace
}  // namespace sorivant
