#include <gtest/gtest.h>

#include "core/Utf8.h"

namespace sorivant {
namespace {

TEST(Utf8, RoundTripsAllPlanes) {
    const std::u16string text = u"A\u00E9\u3042\uFF71\U0001F600\uFFFF";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(EncodeUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Utf8, RejectsMalformedInputWithOffset) {
    struct Case {
        std::string bytes;
        std::size_t offset;
    } cases[] = {
        {"ab\x80", 2},            // stray continuation
        {"a\xE3\x81", 1},         // truncated at the end
        {"\xC0\xAF", 0},          // overlong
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

}  // namespace
}  // namespace sorivant
