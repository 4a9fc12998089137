// Decoded blocks handed from the reading thread to the converting one, a few
// at a time, their buffers going back to be filled again.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include "core/codecs/TextEncoding.h"

namespace sorivant::lib {

struct DecodedBlock {
    std::u16string text;
    std::string bytes;  // code page 932 bytes taken as they are, before text

    bool end = false;     // no block follows
    bool broken = false;  // and the input stopped at an undecodable byte after this one
    bool keeps = false;   // every byte so far was taken as it is (StreamDecoder::Keeps)
    // The encoding to write the text in: until a byte decides it, the text is
    // ASCII, which every encoding here writes alike.
    TextEncoding encoding = TextEncoding::Cp932;
    Cp932Choices choices;  // the codes the input chose, as far as it has been read
};

class BlockQueue {
  public:
    explicit BlockQueue(std::size_t depth) : depth_(depth) {}

    // Reader: waits for room; false once the converter has stopped.
    bool Push(DecodedBlock& block) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return full_.size() < depth_ || stopped_; });
        if (stopped_) return false;
        full_.push_back(std::move(block));
        block = {};
        if (!spare_.empty()) {
            block.text = std::move(spare_.back().text);
            block.bytes = std::move(spare_.back().bytes);
            spare_.pop_back();
        }
        ready_.notify_one();
        return true;
    }
    // Reader: no more blocks will come.
    void Close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_one();
    }

    // Converter: waits for the next block; false when the reader has closed
    // and every block was taken. The previous block's buffer goes back.
    bool Pop(DecodedBlock& block) {
        std::unique_lock lock(mutex_);
        block.text.clear();
        block.bytes.clear();
        spare_.push_back({std::move(block.text), std::move(block.bytes)});
        ready_.wait(lock, [&] { return !full_.empty() || closed_; });
        if (full_.empty()) return false;
        block = std::move(full_.front());
        full_.pop_front();
        room_.notify_one();
        return true;
    }
    // Converter: gives up; the reader's next Push returns false.
    void Stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        room_.notify_one();
    }

  private:
    const std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable room_, ready_;
    std::deque<DecodedBlock> full_;
    struct Buffers {
        std::u16string text;
        std::string bytes;
    };
    std::deque<Buffers> spare_;
    bool closed_ = false;
    bool stopped_ = false;
};

}  // namespace sorivant::lib
