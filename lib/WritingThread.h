// Writes a stream's output on a thread of its own, buffer after buffer in
// the order they come, so that the next block converts while the last is
// written. A few buffers at a time: memory stays the same however long the
// stream.
#pragma once

#include <cstddef>
#include <string>
#include <thread>

#include "core/stream/ByteStreams.h"
#include "lib/HandOverQueue.h"

namespace sorivant::lib {

inline void RecycleBytes(std::string& bytes) { bytes.clear(); }

class WritingThread {
  public:
    explicit WritingThread(ByteSink& out, std::size_t depth = 2)
        : out_(out), queue_(depth), thread_([this] { Serve(); }) {}
    WritingThread(const WritingThread&) = delete;
    WritingThread& operator=(const WritingThread&) = delete;
    ~WritingThread() { Finish(); }

    // Hands bytes over to be written after those before, and leaves in it an
    // empty buffer to fill again; waits while depth buffers are waiting.
    // False once a write has failed: nothing more is written.
    bool Write(std::string& bytes) { return queue_.Push(bytes); }

    // Waits until everything handed over is written or a write failed; true
    // when none failed, else false with the failure's errno in *error.
    bool Finish(int* error = nullptr) {
        queue_.Close();
        if (thread_.joinable()) thread_.join();
        if (failed_ && error != nullptr) *error = error_;
        return !failed_;
    }

  private:
    // The writing thread; failed_ and error_ are read once it has been joined.
    void Serve() {
        for (std::string bytes; queue_.Pop(bytes);) {
            if (bytes.empty() || out_.Write(bytes.data(), bytes.size(), &error_)) continue;
            failed_ = true;
            queue_.Stop();
            return;
        }
    }

    ByteSink& out_;
    HandOverQueue<std::string, RecycleBytes> queue_;
    bool failed_ = false;
    int error_ = 0;
    std::thread thread_;  // last, so that it starts once the rest is set up
};

}  // namespace sorivant::lib
