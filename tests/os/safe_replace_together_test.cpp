// Saves running at the same time in one folder, as a batch conversion's
// threads do: each one's temporary file is its own until the rename, so
// another save cleaning up leftovers never takes it away.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "os/FileRead.h"
#include "os/SafeReplace.h"
#include "tests/support/TempFolder.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;

TEST(SafeReplaceTogether, SavesInOneFolderAtOnceAllFinishWhole) {
    const test::TempFolder folder("together");
    constexpr int kThreads = 8;
    constexpr int kFiles = 30;
    std::vector<std::vector<int>> errors(kThreads);
    std::vector<std::thread> savers;
    for (int t = 0; t < kThreads; ++t) {
        savers.emplace_back([&, t] {
            // Each file twice: created, then replaced.
            for (int round = 0; round < 2; ++round)
                for (int i = 0; i < kFiles; ++i) {
                    const std::string name = std::to_string(t) + "-" + std::to_string(i) + ".txt";
                    errors[t].push_back(
                        SafeReplaceFile(folder / name, name + std::to_string(round)).error);
                }
        });
    }
    for (std::thread& s : savers) s.join();
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t i = 0; i < errors[t].size(); ++i)
            EXPECT_EQ(errors[t][i], 0) << "thread " << t << ", save " << i;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = std::to_string(t) + "-" + std::to_string(i) + ".txt";
            std::string bytes;
            ASSERT_EQ(ReadWholeFile(folder / name, bytes), 0) << name;
            EXPECT_EQ(bytes, name + "1");
        }
    // Nothing left behind.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
}

}  // namespace
}  // namespace sorivant
