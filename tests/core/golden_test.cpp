// The shipped dictionaries against sentences whose dialect output is known.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "core/dictionary/CompiledDictionary.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/DeadRows.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

// The build has to define this macro. The files are then found whatever folder the test is started
// from.
const std::filesystem::path kSource = SORIVANT_SOURCE_DIR;

// Both tests walk this list, so a dictionary is covered only once it has an entry here.
struct Shipped {
    const char* dic;     // under data/
    const char* golden;  // under tests/golden/
};
const Shipped kShipped[] = {{"広島弁.dic", "hiroshima.tsv"}, {"備後弁.dic", "bingo.tsv"}};

// Binary mode keeps CR LF as it is on Windows too, which the byte checks below need. An unreadable
// file records a failure and gives an empty string; the test goes on.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << p;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names are not ASCII. A path made from char8_t is read as UTF-8 on every platform, while
// plain char would be taken in the local code page on Windows.
std::filesystem::path DicPath(const char* name) {
    return kSource / "data" /
           std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(name)));
}

TEST(ShippedDictionaries, GoldenSentencesConvertExactly) {
    // Parsed, and read back from its compiled image, as a start finds it cached.
    std::vector<std::pair<const Shipped*, DictionaryPtr>> dictionaries;
    for (const auto& s : kShipped) {
        const std::string bytes = ReadFile(DicPath(s.dic));
        const DictionaryPtr parsed = ParseDictionary(bytes, s.dic);
        // The key comes from the file's bytes, and the image is written and read back under the
        // same one.
        const Digest256 key = CompiledDictionary::KeyOf(bytes);
        const DictionaryPtr compiled =
            CompiledDictionary::Read(CompiledDictionary::Write(*parsed, key), key, s.dic);
        ASSERT_TRUE(compiled) << s.dic;
        // s refers to an element of kShipped, so its address stays valid after the loop.
        dictionaries.emplace_back(&s, parsed);
        dictionaries.emplace_back(&s, compiled);
    }
    for (const auto& [shipped, dic] : dictionaries) {
        const Shipped& s = *shipped;
        std::istringstream golden(ReadFile(kSource / "tests" / "golden" / s.golden));
        std::string line;
        int lineNo = 0, cases = 0;
        while (std::getline(golden, line)) {
            ++lineNo;
            // Skipped lines are counted in lineNo all the same, so a failure names the line as an
            // editor shows it.
            if (line.empty() || line[0] == '#') continue;
            // The sentence ends at the first tab, and the rest of the line is the expected output.
            const auto tab = line.find('\t');
            ASSERT_NE(tab, std::string::npos) << s.golden << ":" << lineNo << ": no tab";
            ++cases;
            EXPECT_EQ(test::U8(ConvertText(dic, test::U(line.substr(0, tab)))),
                      line.substr(tab + 1))
                << s.golden << ":" << lineNo;
        }
        // A golden file with nothing but comments would otherwise pass without a single check.
        EXPECT_GT(cases, 0) << s.golden;
    }
}

TEST(ShippedDictionaries, LoadCleanlyAndRoundTrip) {
    for (const auto& s : kShipped) {
        const std::string bytes = ReadFile(DicPath(s.dic));
        DecodeProblems problems;
        const std::u16string text = DecodeCp932(bytes, &problems);
        EXPECT_TRUE(problems.empty()) << s.dic;
        // This also shows that the files hold no character in a second code, which encoding would
        // replace by another.
        EXPECT_EQ(EncodeCp932(text), bytes) << s.dic;
        // Every line ends in CR LF, the last one included.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << s.dic << " byte " << i;
            }
        }
        EXPECT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") << s.dic;

        const auto dic = ParseDictionary(bytes, s.dic);
        EXPECT_TRUE(FindDeadRows(*dic).empty()) << s.dic;
        // No shipped row may lose its tail to the 20-character cap.
        std::size_t lineNo = 0, start = 0;
        // The lines are taken from the decoded text because parsed rows are already cut to the cap
        // and would hide a long one.
        while (start < text.size()) {
            const std::size_t end = text.find(u"\r\n", start);
            const std::u16string_view line(
                text.data() + start, (end == std::u16string::npos ? text.size() : end) - start);
            ++lineNo;
            // What follows the first comma is the dialect text: だ,じゃ has 4 characters with the
            // comma at index 1, which leaves 4 - 1 - 1 = 2.
            EXPECT_LE(line.size() - line.find(u',') - 1, Dictionary::kMaxDialectLength)
                << s.dic << ":" << lineNo;
            start = end == std::u16string::npos ? text.size() : end + 2;
        }
    }
}

}  // namespace
}  // namespace sorivant
