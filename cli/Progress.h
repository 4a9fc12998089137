// The progress line of a long batch: shown on standard error only when it is
// a terminal and the work has taken more than a moment, redrawn a few times a
// second, and cleared before the summary.
#pragma once

#include <chrono>
#include <cstddef>

namespace sorivant::cli {

class ProgressLine {
  public:
    ProgressLine();
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Update(std::size_t done, std::size_t total);
    // Removes the line, so whatever follows starts on a clean one.
    void Clear();

  private:
    using Clock = std::chrono::steady_clock;
    const bool terminal_;
    const Clock::time_point start_ = Clock::now();
    Clock::time_point drawn_{};
    bool shown_ = false;
};

}  // namespace sorivant::cli
