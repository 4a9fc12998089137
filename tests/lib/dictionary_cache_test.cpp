// Dictionaries loaded through their compiled images in a cache folder: the
// same dictionary whatever state the cache is in, and a cache left whole.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "core/dictionary/CompiledDictionary.h"
#include "core/engine/ConversionEngine.h"
#include "lib/DictionaryCache.h"
#include "lib/DictionaryFiles.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;

// The map is captured by value, so the lookup outlives the argument it was built from. A name
// missing from the map gives nullopt, as an unset variable would, while a name mapped to "" gives
// an empty path, so tests can tell "unset" from "set but empty".
EnvironmentLookup Environment(std::map<std::string, std::filesystem::path> values) {
    return [values](std::string_view name) -> std::optional<std::filesystem::path> {
        const auto at = values.find(std::string(name));
        if (at == values.end()) return std::nullopt;
        return at->second;
    };
}

TEST(DictionaryCacheFolder, TheUsersCacheFolderOrNone) {
    const test::TempFolder temp{"cachefolder"};
    const std::filesystem::path home = temp / "home", cache = temp / "cache";
#ifdef _WIN32
    // A relative LOCALAPPDATA must count as none at all: the expected result is nullopt, not a
    // cache folder relative to wherever the program runs.
    EXPECT_EQ(DictionaryCacheFolder(Environment({{"LOCALAPPDATA", cache}})), cache / "sorivant");
    EXPECT_EQ(DictionaryCacheFolder(Environment({{"LOCALAPPDATA", "relative"}})), std::nullopt);
    EXPECT_EQ(DictionaryCacheFolder(Environment({})), std::nullopt);
#else
    // Each row is a complete environment. An empty or relative XDG_CACHE_HOME falls through to
    // HOME, giving home/.cache/sorivant, but a relative HOME has nothing behind it and yields no
    // folder.
    struct {
        std::map<std::string, std::filesystem::path> env;
        std::optional<std::filesystem::path> folder;
    } cases[] = {
        {{{"XDG_CACHE_HOME", cache}, {"HOME", home}}, cache / "sorivant"},
        {{{"XDG_CACHE_HOME", "relative"}, {"HOME", home}}, home / ".cache" / "sorivant"},
        {{{"XDG_CACHE_HOME", ""}, {"HOME", home}}, home / ".cache" / "sorivant"},
        {{{"HOME", home}}, home / ".cache" / "sorivant"},
        {{{"HOME", "relative"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DictionaryCacheFolder(Environment(c.env)), c.folder);
#endif
}

// Holds one dictionary as raw bytes, the same dictionary parsed without the cache as the
// reference, and the cache folder under test. Members are initialised in the order they are
// declared, so temp must stay before folder and bytes before parsed.
class DictionaryCache : public testing::Test {
  protected:
    // Worked out anew on each call from folder and bytes, so a test that assigns another folder
    // moves the expected image with it.
    std::filesystem::path Image() const {
        return folder / CompiledDictionary::FileName(CompiledDictionary::KeyOf(bytes));
    }
    // The dictionary through the cache, checked against the one parsed
    // without it.
    void ExpectLoadsAsParsed(const std::string& why) {
        const DictionaryPtr dic = ParseThroughCache(bytes, "x.dic", folder);
        // A fatal assertion leaves only this helper, and the calling test goes on. This one and
        // the count check below must come first, because the loop dereferences dic and indexes
        // both tables by the same r.
        ASSERT_TRUE(dic) << why;
        ASSERT_EQ(dic->DicCount(), parsed->DicCount()) << why;
        for (std::size_t r = 0; r < dic->DicCount(); ++r) {
            EXPECT_EQ(dic->DicTable()[r].SourceText, parsed->DicTable()[r].SourceText) << why;
            EXPECT_EQ(dic->DicTable()[r].DialectText, parsed->DicTable()[r].DialectText) << why;
        }
        EXPECT_EQ(dic->Report().file, "x.dic");
        EXPECT_EQ(dic->Report().encoding, parsed->Report().encoding) << why;
        EXPECT_EQ(dic->Report().damaged, parsed->Report().damaged) << why;
        EXPECT_EQ(dic->Report().cutLines, parsed->Report().cutLines) << why;
        // Equal rows do not prove equal lookups, so a conversion is compared as well.
        EXPECT_EQ(ConvertText(dic, kText), ConvertText(parsed, kText)) << why;
    }
    // The image in the folder is whole and the one these bytes make.
    void ExpectGoodImage(const std::string& why) {
        const Digest256 key = CompiledDictionary::KeyOf(bytes);
        // Compares whole files byte for byte, which relies on Write giving the same output each
        // time for the same dictionary and key.
        EXPECT_EQ(test::ReadFileBytes(Image()), CompiledDictionary::Write(*parsed, key)) << why;
    }
    void WriteImage(const std::string& image) {
        // The temporary stream closes at the end of the statement, so the image is on disk before
        // the next load. It does not create the folder and reports no failure, so a load must have
        // made the folder first.
        std::ofstream(Image(), std::ios::binary | std::ios::trunc) << image;
    }

    // Contains the source words of the first, second and fourth rows of bytes, so the conversion
    // depends on several rows.
    const std::u16string kText = U("おはようございます。ありがとう、ながいです。");
    test::TempFolder temp{"cache"};
    std::filesystem::path folder = temp / "sorivant";
    std::string bytes = Sjis("おはよう,おはようさん\r\nありがとう,ありがとの\r\n") +
                        "\x82\xA0\x85\x40,x\r\n" +
                        Sjis("ながい,あいうえおかきくけこさしすせそたちつてとなにぬね\r\n");
    DictionaryPtr parsed = ParseDictionary(bytes, "x.dic");
};

TEST_F(DictionaryCache, TheFirstLoadWritesTheImageAndTheNextReadsIt) {
    ExpectLoadsAsParsed("no cache folder yet");
    ExpectGoodImage("written by the first load");
    // A rewritten image would have the same content, so only the time stamp can show that the
    // second load left the file alone.
    const auto written = std::filesystem::last_write_time(Image());
    ExpectLoadsAsParsed("from the image");
    EXPECT_EQ(std::filesystem::last_write_time(Image()), written) << "a good image is kept";
    // Only the image is left in the folder, no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(DictionaryCache, AStaleTruncatedOrDamagedImageIsRebuilt) {
    ExpectLoadsAsParsed("first");
    const std::string good = test::ReadFileBytes(Image());
    const std::string other = Sjis("べつ,じしょ\r\n");
    // A well-formed image with its own matching key, later stored under this dictionary's file
    // name. Neither the name nor the image's wholeness gives it away, only what it holds.
    const std::string stale = CompiledDictionary::Write(*ParseDictionary(other, "x.dic"),
                                                        CompiledDictionary::KeyOf(other));
    std::string damaged = good;
    // Flips one bit of the middle byte. XOR with a nonzero value always changes the byte, and the
    // length stays the same, so a size check alone would miss it.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x40);
    const struct {
        const char* what;
        std::string image;
    } cases[] = {
        {"another dictionary's image", stale},
        {"cut short", good.substr(0, good.size() / 3)},
        {"only its header", good.substr(0, 64)},
        {"empty", ""},
        {"a byte changed", damaged},
    };
    // Each round must end with the good image back in place, which also proves that the bad one
    // was replaced and not merely ignored.
    for (const auto& c : cases) {
        WriteImage(c.image);
        ExpectLoadsAsParsed(c.what);
        ExpectGoodImage(c.what);
    }
}

TEST_F(DictionaryCache, AFolderThatCannotBeWrittenOnlyCostsTheParse) {
    // A file where the folder should be: nothing can be made under it.
    std::ofstream(temp / "file") << "x";
    folder = temp / "file" / "sorivant";
    ExpectLoadsAsParsed("folder under a file");
    folder = temp / "missing" / "deeper" / "sorivant";
    ExpectLoadsAsParsed("folder made on the way");
    EXPECT_TRUE(std::filesystem::exists(Image()));
    // A folder in the image's place.
    std::filesystem::remove(Image());
    // A directory under the image's name can neither be read as an image nor overwritten by one,
    // yet the load must still return the dictionary.
    std::filesystem::create_directory(Image());
    ExpectLoadsAsParsed("a folder named as the image");
    EXPECT_FALSE(ParseThroughCache(bytes, "x.dic", std::nullopt) == nullptr);
}

TEST_F(DictionaryCache, LoadsAtOnceNeverSeeOrLeaveAPartImage) {
    // Several loads race to write the image while others read it.
    std::vector<std::thread> loads;
    // One slot per thread, sized before any thread starts, so no lock is needed. Elements of
    // vector<bool> could share a byte and would race.
    std::vector<int> good(8, 0);
    for (int t = 0; t < 8; ++t)
        loads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // Thread 0 deletes the image in rounds 0, 3, 6 and 9, so it has to be written
                // again during the race. The error code keeps a failed removal from throwing,
                // which would end the process from inside a thread.
                if (t == 0 && round % 3 == 0) {
                    std::error_code ignored;
                    std::filesystem::remove(Image(), ignored);
                }
                const DictionaryPtr dic = ParseThroughCache(bytes, "x.dic", folder);
                good[t] += dic && ConvertText(dic, kText) == ConvertText(parsed, kText);
            }
        });
    for (std::thread& t : loads) t.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(good[t], 10) << t;
#ifdef _WIN32
    // A mapped image cannot be replaced there, so a race may leave one that
    // the next load refuses and writes again.
    ExpectLoadsAsParsed("the load after the race");
#endif
    // Thread 0 loads once more after its last removal, in round 9, so an image must exist by now.
    ExpectGoodImage("after the race");
}

TEST_F(DictionaryCache, ThreadsFirstAskingForAnImagesRowsAtOnceAllGetThemWhole) {
    ExpectLoadsAsParsed("writes the image");
    for (int round = 0; round < 20; ++round) {
        // A fresh object each round, so that eight threads compete for its first DicTable() call
        // twenty times over.
        const DictionaryPtr dic = ParseThroughCache(bytes, "x.dic", folder);
        // Must stay ahead of the threads: returning from the test while some were still joinable
        // would terminate the program.
        ASSERT_TRUE(dic);
        std::vector<std::thread> readers;
        std::vector<int> whole(8, 0);
        for (int t = 0; t < 8; ++t)
            readers.emplace_back([&, t] {
                const std::vector<DicRow>& rows = dic->DicTable();
                // The size is compared first because std::equal takes only the start of the second
                // range and would read past its end if rows were longer.
                whole[t] = rows.size() == parsed->DicCount() &&
                           std::equal(rows.begin(), rows.end(), parsed->DicTable().begin(),
                                      [](const DicRow& a, const DicRow& b) {
                                          return a.SourceText == b.SourceText &&
                                                 a.DialectText == b.DialectText;
                                      });
            });
        for (std::thread& t : readers) t.join();
        for (int t = 0; t < 8; ++t) EXPECT_EQ(whole[t], 1) << "round " << round << ", thread " << t;
    }
}

TEST(DictionaryFilesCache, LoadDictionaryFileUsesTheTestsOwnCacheFolder) {
    const test::TempFolder temp{"cachefile"};
    const std::string bytes = Sjis("ひとつ,ひとつじゃ\r\n");
    std::ofstream(temp / "one.dic", std::ios::binary) << bytes;
    // The image's name depends on the file's bytes and not on its path, which is why the check
    // below can work it out from bytes alone.
    const DictionaryPtr dic = LoadDictionaryFile(temp / "one.dic");
    ASSERT_EQ(dic->DicCount(), 1u);
    const auto folder = DictionaryCacheFolder(SystemEnvironment());
    ASSERT_TRUE(folder);
    EXPECT_TRUE(std::filesystem::exists(
        *folder / CompiledDictionary::FileName(CompiledDictionary::KeyOf(bytes))));
    EXPECT_EQ(LoadDictionaryFile(temp / "one.dic")->DicTable()[0].DialectText, U("ひとつじゃ"));
}

}  // namespace
}  // namespace sorivant
