// Writes a stream's output on a thread of its own, buffer after buffer in
// the order they come, so that the next block converts while the last is
// written. A few buffers at a time: memory stays the same however long the
// stream.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "core/stream/ByteStreams.h"

namespace sorivant::lib {

class WritingThread {
  public:
    explicit WritingThread(ByteSink& out, std::size_t depth = 2)
        : out_(out), depth_(depth), thread_([this] { Serve(); }) {}
    WritingThread(const WritingThread&) = delete;
    WritingThread& operator=(const WritingThread&) = delete;
    ~WritingThread() { Finish(); }

    // Hands bytes over to be written after those before, and leaves in it an
    // empty buffer to fill again; waits while depth buffers are waiting.
    // False once a write has failed: nothing more is written.
    bool Write(std::string& bytes) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return full_.size() < depth_ || failed_; });
        if (failed_) return false;
        full_.push_back(std::move(bytes));
        bytes = std::string();
        if (!spare_.empty()) {
            bytes = std::move(spare_.back());
            spare_.pop_back();
        }
        ready_.notify_one();
        return true;
    }

    // Waits until everything handed over is written or a write failed; true
    // when none failed, else false with the failure's errno in *error.
    bool Finish(int* error = nullptr) {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            ready_.notify_one();
        }
        if (thread_.joinable()) thread_.join();
        if (failed_ && error != nullptr) *error = error_;
        return !failed_;
    }

  private:
    void Serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [&] { return !full_.empty() || closed_; });
            if (full_.empty()) return;
            std::string bytes = std::move(full_.front());
            full_.pop_front();
            lock.unlock();
            int error = 0;
            const bool wrote = bytes.empty() || out_.Write(bytes.data(), bytes.size(), &error);
            bytes.clear();
            lock.lock();
            spare_.push_back(std::move(bytes));
            if (!wrote) {
                failed_ = true;
                error_ = error;
                full_.clear();
            }
            room_.notify_one();
            if (failed_) return;
        }
    }

    ByteSink& out_;
    const std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable room_, ready_;
    std::deque<std::string> full_, spare_;
    bool closed_ = false;
    bool failed_ = false;
    int error_ = 0;
    std::thread thread_;  // last, so that it starts once the rest is set up
};

}  // namespace sorivant::lib
