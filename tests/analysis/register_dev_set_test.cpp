// How well sentences are read for their register, over a labelled set of
// sentences of every kind of text (tests/analysis/register-dev-set.tsv).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "analysis/MorphemeReader.h"
#include "analysis/SentenceRegisters.h"
#include "tests/support/TestText.h"

namespace sorivant::analysis {
namespace {

using test::U;

// Takes the part before the colon: "polite:letter" gives "polite". Without a colon find returns
// npos and the whole label is used. An unknown name fails the test but is still counted as
// written.
Register Named(const std::string& label) {
    const std::string reg = label.substr(0, label.find(':'));
    if (reg == "casual") return kCasual;
    if (reg == "polite") return kPolite;
    if (reg == "formal") return kFormal;
    EXPECT_EQ(reg, "written") << label;
    return kWritten;
}

struct Tally {
    int right = 0, all = 0;
};

TEST(RegisterDevSet, ReadsMostSentencesOfEveryKind) {
    std::ifstream in(SORIVANT_SOURCE_DIR "/tests/analysis/register-dev-set.tsv");
    ASSERT_TRUE(in) << "register-dev-set.tsv";
    MorphemeReader reader;
    // Keyed by the whole label, so kinds of one register that differ after the colon are counted
    // apart.
    std::map<std::string, Tally> kinds;
    Tally total;
    std::string row;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        const std::size_t tab = row.find('\t');
        ASSERT_NE(tab, std::string::npos) << row;
        const std::string label = row.substr(0, tab);
        std::string text = row.substr(tab + 1), at;
        // A third column names a piece of the sentence whose register is wanted. It is cut off
        // before the text is read.
        if (const std::size_t second = text.find('\t'); second != std::string::npos) {
            at = text.substr(second + 1);
            text.resize(second);
        }
        const std::u16string line = U(text);
        // Counted in UTF-16 units, from the first occurrence. Without a third column the start of
        // the sentence is judged; a piece not found stops the test.
        const std::size_t place = at.empty() ? 0 : line.find(U(at));
        ASSERT_NE(place, std::u16string::npos) << row;
        const Register read = SentenceRegisters({line, reader.Read(line)}).at(place);
        const bool right = read == Named(label);
        if (!right) std::printf("  misread %s (%d): %s\n", label.c_str(), read, text.c_str());
        for (Tally* t : {&kinds[label], &total}) {
            t->right += right;
            ++t->all;
        }
    }
    for (const auto& [kind, t] : kinds)
        std::printf("%-18s %3d / %3d\n", kind.c_str(), t.right, t.all);
    std::printf("%-18s %3d / %3d\n", "all", total.right, total.all);
    // With no rows the floor below would hold, as 0 >= 0. Of 100 sentences, 90 right pass (9000 >=
    // 9000) and 89 fail.
    ASSERT_GT(total.all, 0);
    // A floor under which the reading has plainly regressed.
    EXPECT_GE(total.right * 100, total.all * 90);
}

}  // namespace
}  // namespace sorivant::analysis
