// A fresh folder of a test's own, removed when the test ends. The name is
// unique across processes, so worktrees and presets running the same tests at
// once never share one.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

namespace sorivant::test {

class TempFolder {
  public:
    explicit TempFolder(const std::string& tag) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::random_device random;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("sorivant-" + tag + "-" + (info ? info->name() : "") + "-" +
                 std::to_string(random()) + "-" + std::to_string(now));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

  private:
    std::filesystem::path path_;
};

}  // namespace sorivant::test
