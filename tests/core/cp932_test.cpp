/*
 * Pins the CP932 decoder and encoder to what Windows does. Fixed tables hold chosen mappings and
 * the handling of bad input; random byte strings then check that the appending and block-by-block
 * decoders agree with the whole-text one, offsets of problems included. Two sweeps at the end
 * compare the results with iconv through IconvReference, leaving out or treating apart the codes
 * where glibc differs. The encoder writes ? for what it cannot encode and counts it, while the
 * decoder writes U+FFFD and records the byte offset.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <random>

#include "core/codecs/Cp932.h"
#include "core/codecs/Cp932Tables.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

struct DecodeCase {
    std::string bytes;
    char16_t expected;
};

TEST(Cp932, DecodesLikeWindows) {
    const DecodeCase cases[] = {
        {"\x5C", u'\\'},      {"\x7E", u'~'},       {"\x1A", 0x001A},
        {"\x1C", 0x001C},     {"\x7F", 0x007F},     {"\x80", 0x0080},
        {"\xA0", 0xF8F0},     {"\xB1", 0xFF71},     {"\x82\xA0", 0x3042},
        {"\x82\x60", 0xFF21}, {"\x81\x41", 0x3001}, {"\x81\x60", 0xFF5E},
        {"\x81\x5F", 0xFF3C}, {"\x87\x40", 0x2460}, {"\x87\x54", 0x2160},
        {"\xED\x40", 0x7E8A}, {"\xFA\x40", 0x2170}, {"\x81\x5C", 0x2015},
        {"\xF0\x40", 0xE000}, {"\x8D\x4C", 0x5E83},  // 広
    };
    // \xA0 and \xF0\x40 land in the private use area, at U+F8F0 and U+E000, and still count as
    // valid: no problem is reported for them.
    for (const auto& c : cases) {
        DecodeProblems problems;
        EXPECT_EQ(DecodeCp932(c.bytes, &problems), std::u16string(1, c.expected))
            << "bytes " << testing::PrintToString(c.bytes);
        EXPECT_TRUE(problems.empty());
    }
}

struct EncodeCase {
    char16_t ch;
    std::string expected;
};

TEST(Cp932, EncodesLikeWindows) {
    const EncodeCase cases[] = {
        {0x3042, "\x82\xA0"},
        {0xFF21, "\x82\x60"},
        {0x3001, "\x81\x41"},
        {0xFF71, "\xB1"},
        {0xFF5E, "\x81\x60"},
        {0x2225, "\x81\x61"},
        {0x2460, "\x87\x40"},
        {0x2160, "\x87\x54"},
        {0xFFE2, "\x81\xCA"},
        {0x2235, "\x81\xE6"},
        {0x2252, "\x81\xE0"},
        {0x2170, "\xFA\x40"},
        {0x7E8A, "\xFA\x5C"},
        {0x0080, "\x80"},
        {0xF8F0, "\xA0"},
        // Best fit or one-way elsewhere; Windows writes "?".
        {0x301C, "?"},
        {0x2016, "?"},
        {0x2212, "?"},
        {0x2014, "?"},
        {0x00A5, "?"},
        {0x00A0, "?"},
        {0xD800, "?"},
        {0xDC00, "?"},
        {0xFFFD, "?"},
    };
    for (const auto& c : cases) {
        std::size_t missing = 0;
        EXPECT_EQ(EncodeCp932(std::u16string(1, c.ch), &missing), c.expected)
            << "U+" << std::hex << static_cast<int>(c.ch);
        EXPECT_EQ(missing, c.expected == "?" ? 1u : 0u);
    }
}

// The emoji is two char16_t units, D83D and DE00, yet gives one ? and counts once, so missing
// counts characters and not units.
TEST(Cp932, SurrogatePairBecomesOneQuestionMark) {
    std::size_t missing = 0;
    EXPECT_EQ(EncodeCp932(u"a\U0001F600b", &missing), "a?b");
    EXPECT_EQ(missing, 1u);
    EXPECT_EQ(EncodeCp932(u"\xD83D"), "?");  // a lone high surrogate at the end
}

TEST(Cp932, IsDoubleByteChar) {
    for (char16_t c : {u'\u3042', u'\uFF21', u'\u3001', u'\u5E83', u'\u30A2', u'\u3002', u'\u2460'})
        EXPECT_TRUE(IsDoubleByteChar(c)) << std::hex << static_cast<int>(c);
    for (char16_t c : {u'A', u'\uFF71', u'\u00A5', u'\u301C', static_cast<char16_t>(0xD800),
                       static_cast<char16_t>(0xDC00), u'\uFFFD', u'\0', u'\n', u'\u0080'})
        EXPECT_FALSE(IsDoubleByteChar(c)) << std::hex << static_cast<int>(c);
}

struct InvalidCase {
    std::string bytes;
    std::u16string expected;
    // Byte positions in the input, not positions in the decoded text; a bad pair is reported at
    // its lead byte.
    std::vector<std::size_t> offsets;
};

TEST(Cp932, InvalidBytesAreVisibleAndReported) {
    // After a lead, a byte that cannot be a trail is kept and decoded by itself, so 82 0A gives
    // U+FFFD and a line feed. A byte that can be a trail is consumed with the lead even if the
    // pair is unassigned, so 85 40 7A gives U+FFFD and z.
    const InvalidCase cases[] = {
        {"a\x82", u"a\uFFFD", {1}},  // lead byte at the end
        {"\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD", {0, 1, 2}},
        {"\x82\n", u"\uFFFD\n", {0}},  // bad trail: the line end survives
        {"\x82\x7F", u"\uFFFD\x7F", {0}},
        {"\x85\x40z", u"\uFFFDz", {0}},  // unassigned pair is one unit
        {"\xEB\xA1", u"\uFFFD", {0}},
    };
    for (const auto& c : cases) {
        DecodeProblems problems;
        EXPECT_EQ(DecodeCp932(c.bytes, &problems), c.expected) << testing::PrintToString(c.bytes);
        EXPECT_EQ(problems.offsets, c.offsets);
    }
}

TEST(Cp932, TextRoundTrips) {
    const std::u16string text = test::U("広島弁じゃけぇ、ぶちうまい！ ABC ｱｲｳ ①Ⅱⅲ～＼");
    // Starts at 99 to show that EncodeCp932 sets the counter, even to 0, where EncodeCp932Append
    // adds to it.
    std::size_t missing = 99;
    const std::string bytes = EncodeCp932(text, &missing);
    ASSERT_EQ(missing, 0u);
    EXPECT_EQ(DecodeCp932(bytes), text);
    EncodeCp932(u"x\u301C", &missing);
    EXPECT_EQ(missing, 1u);
}

// Bytes that sit at the edges of the code page's ranges, in every order.
std::string EdgyBytes(std::mt19937& rng, std::size_t n) {
    static const unsigned char pool[] = {0x00, 0x0A, 0x0D, 0x40, 0x41, 0x5C, 0x7E, 0x7F,
                                         0x80, 0x81, 0x82, 0x85, 0x9F, 0xA0, 0xA1, 0xB1,
                                         0xDF, 0xE0, 0xEB, 0xED, 0xFA, 0xFC, 0xFD, 0xFF};
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(pool[rng() % sizeof pool]));
    return out;
}

TEST(Cp932, AppendingDecodesLikeTheWholeText) {
    std::mt19937 rng(932);
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = EdgyBytes(rng, rng() % 40);
        DecodeProblems whole;
        const std::u16string expected = DecodeCp932(bytes, &whole);
        std::u16string out = u"前";
        DecodeProblems appended;
        // 1000 stands for bytes already read: it is added to each reported offset, so a problem at
        // byte 3 is recorded as 1003. The leading 前 must stay, since the call appends.
        DecodeCp932Append(bytes, out, &appended, 1000);
        EXPECT_EQ(out, u"前" + expected) << testing::PrintToString(bytes);
        ASSERT_EQ(appended.offsets.size(), whole.offsets.size());
        for (std::size_t i = 0; i < whole.offsets.size(); ++i)
            EXPECT_EQ(appended.offsets[i], whole.offsets[i] + 1000);
    }
}

// A stream read in blocks of every size, the leftover byte carried over,
// reads exactly as the whole text does, problems and their offsets included.
TEST(Cp932, BlockByBlockDecodesLikeTheWholeText) {
    std::mt19937 rng(31);
    for (int round = 0; round < 100; ++round) {
        const std::string bytes = EdgyBytes(rng, 1 + rng() % 60);
        DecodeProblems whole;
        const std::u16string expected = DecodeCp932(bytes, &whole);
        for (std::size_t block = 1; block <= 8; ++block) {
            std::u16string out;
            DecodeProblems problems;
            std::string pending;
            std::size_t pendingOffset = 0;
            for (std::size_t at = 0; at < bytes.size(); at += block) {
                pending += bytes.substr(at, block);
                // The last block goes to DecodeCp932Append, because DecodeCp932WholeChars would
                // hold back a lead byte at the end and its problem would go unreported.
                if (at + block >= bytes.size()) {
                    DecodeCp932Append(pending, out, &problems, pendingOffset);
                    break;
                }
                const std::size_t used =
                    DecodeCp932WholeChars(pending, out, &problems, pendingOffset);
                ASSERT_GE(used + 1, pending.size());
                pending.erase(0, used);
                // Moves with the erase so that pendingOffset stays the position of pending's first
                // byte in the stream. With 61 82 A0 in blocks of 1, the a is used and the offset
                // becomes 1; 82 is held with used 0; then 82 A0 is decoded at offset 1.
                pendingOffset += used;
            }
            EXPECT_EQ(out, expected) << testing::PrintToString(bytes) << " block " << block;
            EXPECT_EQ(problems.offsets, whole.offsets) << testing::PrintToString(bytes);
        }
    }
}

TEST(Cp932, WholeCharsLeavesOnlyALeadByteThatCouldPairOn) {
    struct Case {
        std::string bytes;
        // Bytes consumed; the caller must keep the rest and put the next block behind it. In 82 0A
        // 82 the first lead is already settled by the line feed, so only the last byte waits and
        // used is 2.
        std::size_t used;
        std::u16string text;
    } cases[] = {
        {"a\x82", 1, u"a"},
        {"\x82\x82", 2, u"\uFF42"},  // the second 0x82 is a trail byte
        {"\x82\xA0\x82", 2, u"\u3042"},
        {"\x82\n\x82", 2, u"\uFFFD\n"},
        {"\xFD", 1, u"\uFFFD"},  // never a lead byte
        {"\xB1", 1, u"\uFF71"},
        {"", 0, u""},
    };
    for (const auto& c : cases) {
        std::u16string out;
        EXPECT_EQ(DecodeCp932WholeChars(c.bytes, out), c.used) << testing::PrintToString(c.bytes);
        EXPECT_EQ(out, c.text) << testing::PrintToString(c.bytes);
    }
}

TEST(Cp932, AppendingEncodesLikeTheWholeText) {
    const std::u16string texts[] = {
        u"",
        u"abc\r\n",
        test::U("広島弁じゃけぇ、ｱｲｳ ①～＼"),
        u"a\U0001F600b\xD83D",  // a pair and a lone high surrogate at the end
        u"\xDC00\u301C\u3042\u00A5x",
        std::u16string(40, u'\u3042') + u"12345678" + std::u16string(3, u'\uFF71'),
    };
    for (const auto& text : texts) {
        std::size_t wholeMissing = 0;
        const std::string expected = EncodeCp932(text, &wholeMissing);
        std::string out = "head";
        // Begins at 5 so that a call that overwrote the count instead of adding to it would fail.
        std::size_t missing = 5;
        EncodeCp932Append(text, out, &missing);
        EXPECT_EQ(out, "head" + expected) << test::U8(text);
        EXPECT_EQ(missing, 5 + wholeMissing) << test::U8(text);
    }
}

TEST(Cp932, DoubleByteTestAgreesWithTheEncoderEverywhere) {
    const DoubleByteTable& table = DoubleByteChars();
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
        const char16_t ch = static_cast<char16_t>(c);
        // A character without a code gives ?, which is one byte, so a length of 2 means a
        // double-byte code and nothing else.
        const bool twoBytes = EncodeCp932(std::u16string_view(&ch, 1)).size() == 2;
        ASSERT_EQ(table.Contains(ch), twoBytes) << "U+" << std::hex << c;
        ASSERT_EQ(IsDoubleByteChar(ch), twoBytes) << "U+" << std::hex << c;
    }
}

// The checked-in tables against the machine's own converter data.
class IconvReference {
  public:
    IconvReference()
        : decode_(iconv_open("UTF-16LE", "CP932")), encode_(iconv_open("CP932", "UTF-16LE")) {}
    ~IconvReference() {
        if (ok()) {
            iconv_close(decode_);
            iconv_close(encode_);
        }
    }
    // iconv_open reports failure with (iconv_t)-1, not null. Tests must check this before calling
    // Decode or Encode.
    bool ok() const {
        return decode_ != reinterpret_cast<iconv_t>(-1) && encode_ != reinterpret_cast<iconv_t>(-1);
    }
    std::optional<std::u16string> Decode(const std::string& bytes) {
        std::string out = Run(decode_, bytes, 8);
        if (failed_) return std::nullopt;
        std::u16string s(out.size() / 2, 0);
        // The bytes are UTF-16LE and are copied unchanged into char16_t, so this relies on a
        // little-endian host.
        std::memcpy(s.data(), out.data(), out.size());
        return s;
    }
    std::optional<std::string> Encode(char16_t c) {
        std::string in(2, 0);
        std::memcpy(in.data(), &c, 2);
        std::string out = Run(encode_, in, 8);
        if (failed_) return std::nullopt;
        return out;
    }

  private:
    std::string Run(iconv_t cd, std::string in, std::size_t cap) {
        std::string out(cap, 0);
        char* ip = in.data();
        char* op = out.data();
        std::size_t il = in.size(), ol = cap;
        // All-null arguments put the descriptor back in its initial state, so a failed input
        // leaves nothing behind for the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A positive count of irreversible conversions is not a failure here, which is why the
        // encoding test checks the round trip itself.
        failed_ = iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0;
        out.resize(cap - ol);
        return out;
    }
    iconv_t decode_, encode_;
    bool failed_ = false;
};

TEST(Cp932, DecodingMatchesSystemConverterEverywhere) {
    IconvReference ref;
    ASSERT_TRUE(ref.ok());
    for (int b = 0; b < 256; ++b) {
        if (cp932::IsLeadByte(static_cast<unsigned char>(b))) continue;
        const std::string bytes(1, static_cast<char>(b));
        const std::u16string ours = DecodeCp932(bytes);
        if (b == 0x80 || b == 0xA0) continue;  // glibc refuses these; Windows maps them
        const auto theirs = ref.Decode(bytes);
        EXPECT_EQ(ours, theirs ? *theirs : u"\uFFFD") << "byte " << b;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            // 7F is no trail byte: our decoder gives U+FFFD and then 7F, two units, which the
            // single U+FFFD expected for a refused pair would not match.
            if (trail == 0x7F) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const auto theirs = ref.Decode(bytes);
            EXPECT_EQ(DecodeCp932(bytes), theirs ? *theirs : u"\uFFFD")
                << std::hex << lead << " " << trail;
        }
    }
}

TEST(Cp932, EncodingMatchesSystemConverterOnRoundTrips) {
    IconvReference ref;
    ASSERT_TRUE(ref.ok());
    for (int c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char16_t ch = static_cast<char16_t>(c);
        const std::string ours = EncodeCp932(std::u16string(1, ch));
        const auto theirs = ref.Encode(ch);
        // glibc adds one-way mappings that Windows lacks: keep only the codes
        // that decode back to the same character.
        const bool roundTrips = theirs && DecodeCp932(*theirs) == std::u16string(1, ch);
        if (ch == 0x0080 || ch == 0xF8F0) {
            // glibc refuses the bytes 80 and A0, so these two characters are checked against our
            // own decoder instead.
            EXPECT_EQ(DecodeCp932(ours), std::u16string(1, ch));
        } else if (roundTrips) {
            EXPECT_EQ(ours, *theirs) << "U+" << std::hex << c;
        } else {
            EXPECT_EQ(ours, "?") << "U+" << std::hex << c;
        }
    }
}

}  // namespace
}  // namespace sorivant
