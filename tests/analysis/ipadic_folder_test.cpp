#include <gtest/gtest.h>

#include <fstream>

#include "analysis/AnalysisError.h"
#include "analysis/IpadicFolder.h"
#include "analysis/MorphemeReader.h"
#include "tests/support/TempFolder.h"

namespace sorivant::analysis {
namespace {

TEST(IpadicFolder, TheFirstWholeDictionaryIsTaken) {
    test::TempFolder temp("ipadic");
    const auto half = temp.path() / "half", whole = temp.path() / "whole";
    std::filesystem::create_directories(half);
    std::filesystem::create_directories(whole);
    for (const char* file : {"sys.dic", "matrix.bin", "char.bin", "unk.dic", "dicrc"}) {
        std::ofstream(whole / file) << "x";
        if (std::string(file) != "unk.dic") std::ofstream(half / file) << "x";
    }
    EXPECT_EQ(FindIpadicIn({temp.path() / "none", half, whole}), whole);
    try {
        FindIpadicIn({temp.path() / "none", half});
        FAIL() << "no dictionary, yet found";
    } catch (const AnalysisError& e) {
        EXPECT_EQ(e.Problem(), AnalyserProblem::NoIpadic);
        const std::string message = AnalyserProblemWords(e.Problem(), e.Detail());
        EXPECT_NE(message.find("mecab-ipadic-utf8"), std::string::npos) << message;
        EXPECT_NE(message.find(half.string()), std::string::npos) << message;
    }
}

TEST(IpadicFolder, TheAnalyserReadsIpadicWhateverTheSystemsDefault) {
    // The system's default may be UniDic, which writes 動詞 forms differently.
    EXPECT_NE(MorphemeReader::DictionaryFolder().find("ipadic-utf8"), std::string::npos);
    MorphemeReader reader;
    // UniDic would cut 見せられる into 見せ + られる and call られる 助動詞 too,
    // but files its conjugation type as 下一段-ラ行; IPAdic writes 一段.
    const auto& ms = reader.Read(u"𠮷田に見せる");
    ASSERT_EQ(ms.size(), 4u);
    EXPECT_EQ(ms[3].pos1, "動詞");
    EXPECT_EQ(ms[3].ctype, "一段");
    EXPECT_EQ(ms[3].base, "見せる");
    EXPECT_EQ(ms[3].start, 4u);  // after a surrogate pair, in UTF-16 units
    EXPECT_EQ(ms[3].end, 7u);
}

}  // namespace
}  // namespace sorivant::analysis
