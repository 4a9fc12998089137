// Items handed from one thread to another, a few at a time, in order; each
// item's buffers go back to the producer to be filled again, so memory stays
// the same however long the stream.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace sorivant::lib {

// Recycle empties an item and keeps its buffers' room.
template <typename Item, void (*Recycle)(Item&)>
class HandOverQueue {
  public:
    explicit HandOverQueue(std::size_t depth) : depth_(depth) {}
    HandOverQueue(const HandOverQueue&) = delete;
    HandOverQueue& operator=(const HandOverQueue&) = delete;

    // Producer: waits for room; false once the consumer has stopped. Leaves
    // in item an empty one to fill again.
    bool Push(Item& item) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return full_.size() < depth_ || stopped_; });
        if (stopped_) return false;
        full_.push_back(std::move(item));
        if (spare_.empty()) {
            item = Item();
        } else {
            item = std::move(spare_.back());
            spare_.pop_back();
        }
        ready_.notify_one();
        return true;
    }
    // Producer: no more items will come.
    void Close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_one();
    }

    // Consumer: waits for the next item; false when the producer has closed
    // and every item was taken. The previous item's buffers go back.
    bool Pop(Item& item) {
        std::unique_lock lock(mutex_);
        Recycle(item);
        spare_.push_back(std::move(item));
        ready_.wait(lock, [&] { return !full_.empty() || closed_; });
        if (full_.empty()) return false;
        item = std::move(full_.front());
        full_.pop_front();
        room_.notify_one();
        return true;
    }
    // Consumer: gives up; the producer's next Push returns false.
    void Stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        room_.notify_one();
    }

  private:
    const std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable room_, ready_;
    std::deque<Item> full_, spare_;
    bool closed_ = false;
    bool stopped_ = false;
};

}  // namespace sorivant::lib
