// Threads kept for the parts of one block after another, so that a stream
// starts its helpers once rather than for every block.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sorivant::lib {

class PartWorkers {
  public:
    PartWorkers() = default;
    PartWorkers(const PartWorkers&) = delete;
    PartWorkers& operator=(const PartWorkers&) = delete;
    ~PartWorkers() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        start_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Starts the threads for count parts at a time now, not when the first
    // such parts come.
    void Prepare(std::size_t count) {
        while (threads_.size() + 1 < count) {
            const std::size_t id = threads_.size() + 1;
            threads_.emplace_back([this, id] { Serve(id); });
        }
    }

    // Runs work(k) for each k below count, 0 on the calling thread and the
    // others on the kept threads, and returns when all are done.
    void Run(std::size_t count, const std::function<void(std::size_t)>& work) {
        Prepare(count);
        {
            const std::lock_guard lock(mutex_);
            work_ = &work;
            count_ = count;
            pending_ = count - 1;
            ++round_;
        }
        start_.notify_all();
        work(0);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return pending_ == 0; });
    }

  private:
    void Serve(std::size_t id) {
        std::size_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            start_.wait(lock, [&] { return quit_ || round_ != seen; });
            if (quit_) return;
            seen = round_;
            // A round needing fewer parts than there are threads leaves some idle.
            if (id >= count_) continue;
            const std::function<void(std::size_t)>& work = *work_;
            lock.unlock();
            work(id);
            lock.lock();
            if (--pending_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable start_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(std::size_t)>* work_ = nullptr;
    std::size_t count_ = 0;
    std::size_t pending_ = 0;
    std::size_t round_ = 0;
    bool quit_ = false;
};

}  // namespace sorivant::lib
