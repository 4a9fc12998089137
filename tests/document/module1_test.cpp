#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/Module1.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;

TEST(Module1, FailedLoadLeavesTheDictionaryInForce) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("sorivant-module1-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "good.dic", std::ios::binary) << Sjis("だ,じゃ\r\nから,けぇ\r\n");
    std::ofstream(folder / "bad.dic", std::ios::binary) << Sjis("です,じゃ\r\nない\r\n");

    Module1 state;
    state.AppFolder = folder;
    state.DicFileName = u"good.dic";
    EXPECT_TRUE(state.LoadedDicName.empty());
    state.LoadDictionary();
    EXPECT_EQ(state.LoadedDicName, u"good.dic");
    const DictionaryPtr before = state.Dic;
    state.DicFileName = u"bad.dic";
    EXPECT_THROW(state.LoadDictionary(), DictionaryError);
    EXPECT_EQ(state.Dic, before);
    EXPECT_EQ(state.LoadedDicName, u"good.dic");
    ASSERT_EQ(state.Dic->DicCount(), 2u);
    EXPECT_EQ(state.Dic->DicTable()[1].DialectText, u"けぇ");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sorivant
