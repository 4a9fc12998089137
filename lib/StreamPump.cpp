#include "lib/StreamPump.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/stream/BlockStepper.h"
#include "core/stream/StreamDecoder.h"
#include "lib/BlockQueue.h"
#include "lib/PartWorkers.h"
#include "lib/WritingThread.h"
#include "os/Processors.h"

namespace sorivant::lib {
namespace {

// A part small enough converts faster on its own than a thread starts.
constexpr std::size_t kPartMinimum = 64 * 1024;
// Beyond some eight threads the reading and writing, on threads of their
// own, are what is waited for.
constexpr std::size_t kMaxThreads = 8;
// A heavy step (reading words) converts some ten times slower: its parts may
// be smaller, and it keeps every core busy.
constexpr std::size_t kHeavyPartMinimum = 16 * 1024;

// Parts of text of about equal size, as many as wanted, each cut just after
// a line end.
template <typename Char>
std::vector<std::basic_string_view<Char>> CutAfterLineEnds(std::basic_string_view<Char> text,
                                                           std::size_t wanted) {
    static constexpr Char kLineEnds[] = {Char('\r'), Char('\n'), Char(0)};
    std::vector<std::basic_string_view<Char>> pieces;
    std::size_t from = 0;
    for (std::size_t k = 1; k < wanted; ++k) {
        const std::size_t at =
            text.find_first_of(kLineEnds, std::max(from, text.size() * k / wanted));
        if (at == std::basic_string_view<Char>::npos) break;
        pieces.push_back(text.substr(from, at + 1 - from));
        from = at + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

// Steps an independent text in parts cut just after line ends, on several
// threads at once. Exact: no source holds a line end, so no match can reach
// across a cut.
class PartsStepper : public BlockStepper {
  public:
    PartsStepper(const Dictionary& dic, TextStep& step, bool converts, std::size_t threads)
        : BlockStepper(dic, step, converts) {
        UseThreads(threads);
    }
    void UseThreads(std::size_t threads) {
        usable_ = std::max<std::size_t>(threads, 1);
        threads_ = std::min(usable_, kMaxThreads);
    }
    // Starts the helper threads while the first block is still being read.
    void Prepare() { workers_.Prepare(Step().Heavy() ? usable_ : threads_); }

  private:
    void StepLines(std::u16string_view text, std::string& out) override {
        // A heavy step (reading words) takes every usable core.
        const bool heavy = Step().Heavy();
        const auto pieces = CutAfterLineEnds(
            text, std::min(heavy ? usable_ : threads_,
                           text.size() / (heavy ? kHeavyPartMinimum : kPartMinimum)));
        const Cp932Choices* choices = Choices();
        const TextEncoding encoding = Encoding();
        if (pieces.size() == 1) return BlockStepper::StepLines(text, out);
        InParts(pieces.size(), [&](std::size_t k, Part& part) {
            Step().Step(pieces[k], pieces[k].size(), part.converted);
            EncodeTextAppend(part.converted, encoding, part.encoded, &part.scan.unmappable,
                             choices);
        });
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            AddUnmappable(parts_[k].scan.unmappable);
            out += parts_[k].encoded;
        }
    }

    Cp932Scan StepByteLines(std::string_view bytes, std::string& out) override {
        const auto pieces =
            CutAfterLineEnds(bytes, std::min(threads_, bytes.size() / kPartMinimum));
        if (pieces.size() == 1) return BlockStepper::StepByteLines(bytes, out);
        // Room for what a part mostly becomes, taken here, so that the helper
        // threads seldom allocate (each would set up an allocator's arena).
        if (parts_.size() < pieces.size()) parts_.resize(pieces.size());
        for (std::size_t k = 0; k < pieces.size(); ++k)
            parts_[k].encoded.reserve(pieces[k].size() + pieces[k].size() / 4);
        InParts(pieces.size(), [&](std::size_t k, Part& part) {
            part.scan = ConvertCp932Until(ByteIndex(), pieces[k], pieces[k].size(), part.encoded);
        });
        Cp932Scan scan;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const Cp932Scan& part = parts_[k].scan;
            AddUnmappable(part.unmappable);
            out += parts_[k].encoded;
            if (part.badByte != Cp932Scan::kNone) {
                scan.badByte = scan.stopped + part.badByte;
                scan.stopped = scan.badByte;
                return scan;
            }
            scan.stopped += pieces[k].size();
        }
        return scan;
    }

    struct Part {
        std::u16string converted;
        std::string encoded;
        Cp932Scan scan;
    };

    // work(k, part) for each of count parts, the first on this thread.
    template <typename Work>
    void InParts(std::size_t count, Work work) {
        if (parts_.size() < count) parts_.resize(count);
        const auto run = [&](std::size_t k) {
            Part& part = parts_[k];
            part.converted.clear();
            part.encoded.clear();
            part.scan = {};
            work(k, part);
        };
        if (count == 1)
            run(0);
        else
            workers_.Run(count, run);
    }

    std::size_t usable_ = 1;  // cores this conversion may use
    std::size_t threads_ = 1;
    std::vector<Part> parts_;
    PartWorkers workers_;  // last, so that its threads stop before the parts go
};

class BlockConverter {
  public:
    BlockConverter(const Dictionary& dic, TextStep& step, bool converts, ByteSource& in,
                   ByteSink& out, std::size_t blockBytes, std::optional<TextEncoding> force)
        : in_(in),
          out_(out),
          blockBytes_(blockBytes),
          buffer_(std::make_unique_for_overwrite<char[]>(blockBytes)),
          processors_(UsableProcessors()),
          stepper_(dic, step, converts, processors_),
          decoder_(force, stepper_.TakesBytes()) {}

    StreamResult Run() {
        std::size_t got = 0;
        if (ReadNext(got)) {
            if (got < blockBytes_) {
                // All of it came in one read: no thread is worth starting.
                stepper_.UseThreads(1);
                DecodedBlock block;
                if (Decode(got, true, block)) Convert(block);
            } else if (processors_ == 1) {
                // One processor: threads would only take turns on it.
                ReadBlocks(got, [&](DecodedBlock& block) { return Convert(block); });
            } else {
                // Reading, converting and writing each on a thread of their own.
                writer_.emplace(out_);
                std::thread reader([&] { Read(got); });
                stepper_.Prepare();
                bool going = true;
                for (DecodedBlock block; going && queue_.Pop(block);) going = Convert(block);
                if (!going) queue_.Stop();
                reader.join();
                if (!writer_->Finish(&result_.error)) writeFailed_ = true;
                writer_.reset();
            }
        }
        if (!handed_) bom_ = decoder_.ByteOrderMark();
        result_.unmappable = stepper_.Unmappable();
        // The reader stopped at a failure before handing over a block: the
        // byte order mark it found still goes out, as the blocks before would.
        bool wrote = !writeFailed_;
        if (wrote && !bomWritten_) wrote = Write(bom_);
        if (wrote) wrote = out_.Flush(&result_.error);
        result_.encoding = read_.encoding;
        if (!wrote) {
            result_.status = StreamResult::Status::WriteFailed;
            return result_;
        }
        if (stepper_.BadByte() != 0) {
            result_.status = StreamResult::Status::Undecodable;
            result_.badByte = stepper_.BadByte();
        } else if (read_.status != StreamResult::Status::Ok) {
            result_.status = read_.status;
            result_.error = read_.error;
            result_.badByte = read_.badByte;
            result_.unread = read_.unread;
        }
        return result_;
    }

  private:
    // What the reading thread found; the converter looks only after joining it.
    struct ReadState {
        StreamResult::Status status = StreamResult::Status::Ok;
        int error = 0;
        std::size_t badByte = 0;
        std::string_view unread;
        TextEncoding encoding = TextEncoding::Cp932;
    };

    bool ReadNext(std::size_t& got) {
        got = 0;
        if (in_.Read(buffer_.get(), blockBytes_, got, &read_.error)) return true;
        read_.status = StreamResult::Status::ReadFailed;
        return false;
    }

    // Decodes what was read, hands each block over to handOver (false: no
    // more), and reads the next.
    template <typename HandOver>
    void ReadBlocks(std::size_t got, HandOver handOver) {
        DecodedBlock block;
        for (;;) {
            const bool end = got < blockBytes_;
            if (Decode(got, end, block)) {
                const bool last = block.end;
                if (!handOver(block) || last) break;
            }
            if (end || !ReadNext(got)) break;
        }
    }

    // The reading thread.
    void Read(std::size_t got) {
        // Push empties the block it hands over.
        ReadBlocks(got, [&](DecodedBlock& block) { return queue_.Push(block); });
        queue_.Close();
    }

    // Decodes the got bytes read into block; false when there is nothing to hand over yet.
    bool Decode(std::size_t got, bool end, DecodedBlock& block) {
        block.text.clear();
        block.bytes.clear();
        const bool ok =
            decoder_.Feed(std::string_view(buffer_.get(), got), end, block.text, &block.bytes);
        read_.encoding = decoder_.Encoding();
        if (!ok) {
            read_.status = StreamResult::Status::Undecodable;
            read_.badByte = decoder_.BadByte();
            read_.unread = decoder_.Unread();
        }
        block.end = end || !ok;
        block.broken = !ok;
        block.keeps = decoder_.Keeps();
        if (block.text.empty() && block.bytes.empty() && !block.end) return false;
        block.encoding = read_.encoding;
        block.choices = decoder_.Choices();
        if (!handed_) bom_ = decoder_.ByteOrderMark();
        handed_ = true;
        return true;
    }

    // Converts and writes a block; false once nothing more is to be converted.
    bool Convert(DecodedBlock& block) {
        writeChoices_ = std::move(block.choices);
        stepper_.Output(block.encoding, &writeChoices_);
        encoded_.clear();
        if (!bomWritten_) encoded_ += bom_;
        bomWritten_ = true;
        bool good = true;
        if (!block.bytes.empty() || (block.end && block.keeps))
            good = stepper_.TakeBytes(block.bytes, block.end && block.keeps, encoded_);
        if (!block.keeps && (!block.text.empty() || block.end))
            stepper_.Take(block.text, block.end, block.broken, encoded_);
        if (writer_)
            writeFailed_ = !writer_->Write(encoded_);
        else
            writeFailed_ = !Write(encoded_);
        return good && !writeFailed_;
    }

    bool Write(std::string_view bytes) {
        return bytes.empty() || out_.Write(bytes.data(), bytes.size(), &result_.error);
    }

    ByteSource& in_;
    ByteSink& out_;
    const std::size_t blockBytes_;
    BlockQueue queue_{2};
    // The reading thread's own.
    std::unique_ptr<char[]> buffer_;
    ReadState read_;
    bool handed_ = false;
    // Set by the reader before it hands over the first block, or before it
    // ends when it hands over none.
    std::string_view bom_;
    const std::size_t processors_;
    // The converting thread's own.
    PartsStepper stepper_;
    StreamDecoder decoder_;  // the reading thread's
    bool bomWritten_ = false;
    bool writeFailed_ = false;
    Cp932Choices writeChoices_;
    std::string encoded_;
    std::optional<WritingThread> writer_;  // while there are threads
    StreamResult result_;
};

}  // namespace

StreamResult TransformStream(const Dictionary& dic, TextStep& step, ByteSource& in, ByteSink& out,
                             std::optional<TextEncoding> force, std::size_t blockBytes) {
    return BlockConverter(dic, step, false, in, out, std::max<std::size_t>(blockBytes, 1), force)
        .Run();
}

StreamResult ConvertStream(const Dictionary& dic, ByteSource& in, ByteSink& out,
                           std::optional<TextEncoding> force, std::size_t blockBytes) {
    ConvertStep step(dic);
    return BlockConverter(dic, step, true, in, out, std::max<std::size_t>(blockBytes, 1), force)
        .Run();
}

}  // namespace sorivant::lib
