/*
 * Loads dictionaries from real files and checks what comes back: a row count, or a DictionaryError
 * that names the file and the reason. Every test writes its input into a temporary folder of its
 * own, so no test depends on another. Where a failure is expected in a loop, ADD_FAILURE follows
 * the load, so a load that wrongly succeeds is recorded and the remaining cases still run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/DictionaryFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;

// The temporary folder must be declared before folder, which is initialised from its path.
class DictionaryFiles : public testing::Test {
  protected:
    void Write(std::u16string_view name, const std::string& bytes) {
        std::ofstream(folder / std::filesystem::path(name), std::ios::binary) << bytes;
    }
    test::TempFolder temp{"dic"};
    std::filesystem::path folder = temp.path();
};

TEST_F(DictionaryFiles, EveryReadFailureIsADictionaryErrorNamingFileAndReason) {
    std::filesystem::create_directory(folder / "dir.dic");
    // The text in says is a fragment the reason must contain, such as "not found" or "folder". The
    // last path goes through a directory that does not exist, and must read as not found too.
    struct {
        std::filesystem::path path;
        std::string says;
    } cases[] = {
        {folder / "missing.dic", "見つかりません"},
        {folder / "dir.dic", "フォルダー"},
        {folder / "dir.dic/", "フォルダー"},
#ifndef _WIN32
        {"/proc/self/mem", "入出力エラー"},  // a file that fails while it is read
#endif
        {folder / "dir.dic" / "x" / "y.dic", "見つかりません"},
    };
    for (const auto& c : cases) {
        try {
            LoadDictionaryFile(c.path);
            ADD_FAILURE() << c.path;
        } catch (const DictionaryError& e) {
            // The path has to come back exactly as it was passed, including the trailing slash of
            // the third case.
            EXPECT_EQ(e.file(), c.path.string());
            EXPECT_NE(e.reason().find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos);
        }
    }
}

TEST_F(DictionaryFiles, AFileLargerThanTheFormatAllowsIsRefusedUnread) {
    const std::filesystem::path big = folder / "big.dic";
    // The content starts as a valid row, so only the size can be the cause of the refusal.
    std::ofstream(big, std::ios::binary) << "a,b\r\n";
    // Sparse: a file this size would take its size in memory if it were read.
    std::filesystem::resize_file(big, 64 * Dictionary::kMaxFileBytes);
    std::vector<std::filesystem::path> paths = {big};
#ifndef _WIN32
    paths.emplace_back("/dev/zero");  // never ends and says no size: read up to the bound
#endif
    for (const auto& path : paths) {
        try {
            LoadDictionaryFile(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const DictionaryError& e) {
            EXPECT_EQ(e.why(), DictionaryError::Why::TooLarge) << e.what();
            EXPECT_EQ(e.file(), path.string());
            EXPECT_NE(e.reason().find("大きすぎます"), std::string::npos) << e.what();
        }
    }
}

TEST_F(DictionaryFiles, AnEmptyOrByteOrderMarkOnlyFileLoadsWithoutRows) {
    // The inputs are 0, 3 and 2 bytes long, so the size printed on failure tells which one it was.
    for (const std::string bytes : {"", "\xEF\xBB\xBF", "\xFF\xFE"}) {
        std::ofstream(folder / "empty.dic", std::ios::binary) << bytes;
        EXPECT_EQ(LoadDictionaryFile(folder / "empty.dic")->DicCount(), 0u) << bytes.size();
    }
}

#ifndef _WIN32  // there a path is UTF-16, never arbitrary bytes
TEST_F(DictionaryFiles, ANameThatIsNotUtf8LoadsAndIsShownEscaped) {
    // 0xFF can never occur in UTF-8 and 0x1B is a control character. Both stay raw in the name on
    // disk and become visible escapes in the report.
    const std::filesystem::path odd = folder / "\xFF\x1B.dic";
    std::ofstream(odd, std::ios::binary) << Sjis("だ,じゃ\r\n");
    const auto dic = LoadDictionaryFile(odd);
    EXPECT_EQ(dic->DicCount(), 1u);
    EXPECT_EQ(dic->Report().file, folder.string() + "/\\xFF\\x1B.dic");
    try {
        LoadDictionaryFile(folder / "\xFE.dic");
        ADD_FAILURE();
    } catch (const DictionaryError& e) {
        EXPECT_NE(std::string(e.what()).find("\\xFE.dic"), std::string::npos) << e.what();
    }
}
#endif

TEST_F(DictionaryFiles, LoadsFromFolderAndReportsMissingOnes) {
    Write(u"広島弁.dic", Sjis("だ,じゃ\r\n"));
    EXPECT_EQ(LoadDictionary(folder, u"広島弁.dic")->DicCount(), 1u);
    for (std::u16string_view bad : {std::u16string_view(u"ない.dic"), std::u16string_view(u""),
                                    std::u16string_view(u"../広島弁.dic")}) {
        try {
            LoadDictionary(folder, bad);
            ADD_FAILURE() << "loaded " << test::U8(bad);
        } catch (const DictionaryError& e) {
            EXPECT_EQ(e.line(), 0u);
            EXPECT_FALSE(e.reason().empty());
        }
    }
    // The name exists here, but as a directory, so finding an entry is not enough for a load.
    std::filesystem::create_directory(folder / "dir.dic");
    EXPECT_THROW(LoadDictionary(folder, u"dir.dic"), DictionaryError);
}

}  // namespace
}  // namespace sorivant
