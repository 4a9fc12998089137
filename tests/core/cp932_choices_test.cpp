/*
 * Checks that text decoded from CP932 can be written back in the very codes the file used, where
 * the code page has several codes for one character. RoundTrip hands one Cp932Choices object first
 * to DecodeText, which fills it, and then to EncodeText, which consults it; without it the encoder
 * writes the code Windows prefers. The later tests call Learn and CodeFor directly to pin down
 * first-met order, copies and the case where nothing differs from Windows.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/codecs/Cp932Choices.h"
#include "core/codecs/Cp932Tables.h"
#include "core/codecs/TextEncoding.h"

namespace sorivant {
namespace {

std::string RoundTrip(const std::string& bytes, bool keepChoices) {
    Cp932Choices choices;
    const std::u16string text =
        DecodeText(bytes, TextEncoding::Cp932, nullptr, keepChoices ? &choices : nullptr);
    return EncodeText(text, TextEncoding::Cp932, nullptr, keepChoices ? &choices : nullptr);
}

TEST(Cp932Choices, EachDuplicateCodeComesBackAsTheFileWroteIt) {
    struct Case {
        std::string bytes;
        std::string windows;  // what is written without the file's choices
    };
    const Case cases[] = {
        {"\xED\x40", "\xFA\x5C"},  // 纊, NEC-selected IBM row
        {"\xFA\x5C", "\xFA\x5C"},  // 纊, IBM row
        {"\x87\x90", "\x81\xE0"},  // ≒, NEC row 13
        {"\x81\xE0", "\x81\xE0"},  // ≒, JIS row 2
        {"\xEE\xF9", "\x81\xCA"},  // ￢, three codes
        {"\xFA\x54", "\x81\xCA"},  // ￢
        {"\xFA\x4A", "\x87\x54"},  // Ⅰ, IBM row against NEC row 13
        {"a\xED\x40\r\n\x87\x90", "a\xFA\x5C\r\n\x81\xE0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundTrip(c.bytes, true), c.bytes);
        EXPECT_EQ(RoundTrip(c.bytes, false), c.windows);
    }
}

TEST(Cp932Choices, EveryDoubleByteCodeSurvivesARoundTrip) {
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!cp932::IsTrailByte(static_cast<unsigned char>(trail))) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            // A first decode sorts out pairs with no character, which would come back as ? instead
            // of their own bytes.
            DecodeProblems problems;
            DecodeText(bytes, TextEncoding::Cp932, &problems);
            if (!problems.empty()) continue;  // unassigned
            EXPECT_EQ(RoundTrip(bytes, true), bytes) << std::hex << lead << trail;
        }
    }
}

// 纊 has both codes, and one character can hold just one choice: after ED 40 the later FA 5C is
// written as ED 40 too.
TEST(Cp932Choices, TheFirstCodeMetForACharacterHolds) {
    EXPECT_EQ(RoundTrip("\xED\x40\xFA\x5C", true), "\xED\x40\xED\x40");
    EXPECT_EQ(RoundTrip("\xFA\x5C\xED\x40", true), "\xFA\x5C\xFA\x5C");
    // A trail byte that looks like a lead is no character of its own.
    EXPECT_EQ(RoundTrip("\x88\xED\x40", true), "\x88\xED\x40");
}

TEST(Cp932Choices, ACopyKeepsWhatItWasGivenWhileTheOriginalLearnsMore) {
    Cp932Choices learner;
    learner.Learn("\xED\x40");
    const Cp932Choices snapshot = learner;
    learner.Learn("\x87\x90");
    EXPECT_EQ(snapshot.CodeFor(u'纊'), 0xED40);
    // The snapshot was taken before 87 90 was learned, so ≒ still gives the Windows code 81E0
    // there, while learner gives 8790.
    EXPECT_EQ(snapshot.CodeFor(u'≒'), 0x81E0);
    EXPECT_EQ(learner.CodeFor(u'≒'), 0x8790);
    EXPECT_EQ(learner.CodeFor(u'纊'), 0xED40);
}

TEST(Cp932Choices, AFileWithWindowsOwnCodesNeedsNoTableOfItsOwn) {
    Cp932Choices choices;
    choices.Learn("\xFA\x5C\x81\xE0\x82\xA0");
    EXPECT_TRUE(choices.SameAsWindows());
    choices.Learn("\x87\x90");
    EXPECT_TRUE(choices.SameAsWindows());  // ≒ keeps the code it was first met in
    choices.Learn("\x87\x91");             // ≡ first met in NEC row 13
    EXPECT_FALSE(choices.SameAsWindows());
    EXPECT_EQ(choices.CodeFor(u'≡'), 0x8791);
    EXPECT_EQ(choices.CodeFor(u'あ'), 0x82A0);
    // A single-byte character comes back as its one byte, 0x41, in the same return type.
    EXPECT_EQ(choices.CodeFor(u'A'), 0x41);
}

}  // namespace
}  // namespace sorivant
