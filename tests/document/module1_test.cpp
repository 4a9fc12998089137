/*
 * Checks how a dictionary name and a set of folders become the dictionary in force. Real files are
 * written to a temporary folder, the folders and name are set on the state, and only then is
 * LoadDictionary called. Row counts tell which file was taken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/Module1.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;

TEST(Module1, FailedLoadLeavesTheDictionaryInForce) {
    const test::TempFolder folder("module1");
    std::ofstream(folder / "good.dic", std::ios::binary) << Sjis("だ,じゃ\r\nから,けぇ\r\n");
    // The first row is good and the second has no comma, so the load fails only after a row has
    // been read.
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
    // Two rows, the second still けぇ: nothing of bad.dic was mixed in.
    ASSERT_EQ(state.Dic->DicCount(), 2u);
    EXPECT_EQ(state.Dic->DicTable()[1].DialectText, u"けぇ");
}

TEST(Module1, LoadsFromTheFirstFolderThatHoldsTheName) {
    namespace fs = std::filesystem;
    const test::TempFolder temp("module1-folders");
    const fs::path& root = temp.path();
    for (const char* sub : {"user", "shipped", "bin"}) fs::create_directories(root / sub);
    std::ofstream(root / "user" / "mine.dic", std::ios::binary) << Sjis("だ,じゃ\r\n");
    std::ofstream(root / "shipped" / "広島弁.dic", std::ios::binary)
        << Sjis("だ,じゃ\r\nから,けぇ\r\n");
    std::ofstream(root / "bin" / "広島弁.dic", std::ios::binary) << Sjis("だ,じゃ\r\n");

    Module1 state;
    state.AppFolder = root / "bin";
    // The order is the order of search, and the user's folder comes first. It has no 広島弁.dic, so
    // the search moves on to the installed one.
    state.DicFolders = {{root / "user", DictionaryOrigin::User},
                        {root / "shipped", DictionaryOrigin::Installed},
                        {root / "bin", DictionaryOrigin::Program}};
    state.LoadDictionary();
    EXPECT_EQ(state.Dic->DicCount(), 2u);  // the installed one, not the build tree's
    state.DicFileName = u"mine.dic";
    state.LoadDictionary();
    EXPECT_EQ(state.Dic->DicCount(), 1u);
    // A name found in none of the three folders is an error.
    state.DicFileName = u"none.dic";
    EXPECT_THROW(state.LoadDictionary(), DictionaryError);
}

}  // namespace
}  // namespace sorivant
