/*
 * Checks the text shown to users for paths and for system errors. Valid UTF-8 in a path stays
 * readable, while broken bytes and control characters become escapes; error codes become Japanese
 * reasons that contain no Latin letters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "core/reasons/DisplayPath.h"
#include "core/reasons/SystemReason.h"

namespace sorivant {
namespace {

TEST(DisplayPath, KeepsUtf8AndEscapesEverythingElse) {
    // Each offending byte gets its own escape with two capital hex digits. The literal with 0xFF
    // is split before b, since b is a hex digit and would be read as part of the escape.
    struct {
        std::string bytes, shown;
    } cases[] = {
        {"広島弁.dic", "広島弁.dic"},
        {"a\xFF"
         "b",
         "a\\xFFb"},
        {"\xE5\xBA", "\\xE5\\xBA"},           // cut short
        {"\xC0\xAF", "\\xC0\\xAF"},           // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"x\x1B[2Jy\n", "x\\x1B[2Jy\\x0A"},   // terminal controls
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeForDisplay(c.bytes), c.shown) << c.shown;
#ifndef _WIN32  // a path of bytes that are not UTF-8
    EXPECT_EQ(DisplayPath(std::filesystem::path("/tmp/\xFF.dic")), "/tmp/\\xFF.dic");
#endif
}

TEST(SystemReason, SpeaksJapaneseAndNamesTheRestByNumber) {
    EXPECT_EQ(SystemReason(ENOENT), "ファイルが見つかりません");
    EXPECT_EQ(SystemReason(EISDIR), "ファイルではなくフォルダーです");
    EXPECT_EQ(SystemReasonInDialect(ENOSPC), "ディスクがいっぱいじゃけぇ");
    // ENOEXEC has no wording of its own, so it must give the general phrase together with its
    // number.
    const std::string other = SystemReason(ENOEXEC);
    EXPECT_NE(other.find("システムのエラー"), std::string::npos);
    EXPECT_NE(other.find(std::to_string(ENOEXEC)), std::string::npos);
    // No code, known or not, reaches the user in the system's English.
    for (int e = 1; e < 200; ++e)
        for (const std::string& reason : {SystemReason(e), SystemReasonInDialect(e)})
            EXPECT_TRUE(std::none_of(
                reason.begin(), reason.end(),
                [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
                << e << ": " << reason;
}

}  // namespace
}  // namespace sorivant
