/*
 * Checks how ParseOptions turns a command line into Options: good lines must fill the right
 * fields, and bad ones must give no value and an error text that names the trouble. Both tests go
 * through a helper that supplies the program name, so their lists hold only what a user would
 * type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cli/Options.h"

namespace sorivant::cli {
namespace {

std::optional<Options> Parse(std::vector<const char*> args, std::string* error) {
    // The program name goes in at index 0, as in main's argv; args is a copy, so the caller's list
    // stays as it was.
    args.insert(args.begin(), "sorivant-convert");
    return ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, ReadsEachOptionAndTakesPathsAsBytes) {
    std::string error;
#ifdef _WIN32
    const char* name = "名前.txt";  // the command line arrives as UTF-8
    const std::filesystem::path expected = u"名前.txt";
#else
    const char* name = "\xFF.txt";  // bytes, not necessarily UTF-8
    const std::filesystem::path expected = name;
#endif
    auto opt = Parse({"-d", "my.dic", "--utf8", name}, &error);
    ASSERT_TRUE(opt) << error;
    EXPECT_EQ(opt->dictionary, std::filesystem::path("my.dic"));
    ASSERT_TRUE(opt->input);
    EXPECT_EQ(opt->input->native(), expected.native());
    EXPECT_EQ(opt->encoding, TextEncoding::Utf8);

    opt = Parse({"--sjis", "-"}, &error);
    ASSERT_TRUE(opt);
    EXPECT_FALSE(opt->input);  // "-" is standard input
    EXPECT_EQ(opt->encoding, TextEncoding::Cp932);

    opt = Parse({}, &error);
    ASSERT_TRUE(opt);
    EXPECT_FALSE(opt->encoding);  // detected

    // After -- a leading dash no longer marks an option, so -name is taken as the input file.
    opt = Parse({"--", "-name"}, &error);
    ASSERT_TRUE(opt);
    EXPECT_EQ(*opt->input, std::filesystem::path("-name"));

    opt = Parse({"--check", "--version", "--help"}, &error);
    ASSERT_TRUE(opt);
    EXPECT_TRUE(opt->check && opt->version && opt->help);
}

TEST(Options, RefusesBadUsageSayingWhy) {
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-d"}, "-d"},
        {{"-d", ""}, "-d"},
        {{"--sjis", "--utf8"}, "--sjis と --utf8"},
        {{"a", "b"}, "一つだけ"},
        {{"--check", "in.txt"}, "--check"},
        {{"--check", "--explain"}, "--explain"},
        {{"-x\x1B[2J"}, "\\x1B"},  // shown escaped, never sent to the terminal
    };
    // says is a fragment to look for, so the rest of the wording may change; error starts empty
    // for each case, so an earlier message cannot satisfy the search.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sorivant::cli
