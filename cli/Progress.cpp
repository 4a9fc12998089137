/*
 * Draws a counter over itself on one terminal line and erases it on request. Update decides from
 * the clock whether to draw; Clear, which the destructor also calls, erases only what was drawn
 * and lets the next Update skip the redraw wait.
 */
#include "cli/Progress.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sorivant::cli {
namespace {

constexpr auto kQuietFor = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

bool StandardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

}  // namespace

ProgressLine::ProgressLine() : terminal_(StandardErrorIsTerminal()) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Update(std::size_t done, std::size_t total) {
    if (!terminal_) return;
    const Clock::time_point now = Clock::now();
    // Nothing is drawn in the first second, not even the final count. After that a redraw waits
    // 200 ms, except that done == total draws at once.
    if (now - start_ < kQuietFor || (shown_ && now - drawn_ < kRedrawEvery && done < total)) return;
    drawn_ = now;
    shown_ = true;
    const std::string line = "\rsorivant-convert: " + std::to_string(done) + " / " +
                             std::to_string(total) + " ファイル (" +
                             std::to_string(total ? done * 100 / total : 100) + "%)";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void ProgressLine::Clear() {
    if (!shown_) return;
    shown_ = false;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

}  // namespace sorivant::cli
