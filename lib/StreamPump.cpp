#include "lib/StreamPump.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/stream/BlockStepper.h"
#include "core/stream/StreamDecoder.h"
#include "lib/BlockQueue.h"

namespace sorivant::lib {
namespace {

// A part small enough converts faster on its own than a thread starts.
constexpr std::size_t kPartMinimum = 64 * 1024;
// Beyond a few threads the reading and writing are what is waited for.
constexpr std::size_t kMaxThreads = 4;

// Steps an independent text in parts cut just after line ends, on several
// threads at once. Exact: no source holds a line end, so no match can reach
// across a cut.
class PartsStepper : public BlockStepper {
  public:
    using BlockStepper::BlockStepper;

  private:
    void StepLines(std::u16string_view text, std::string& out) override {
        const std::size_t wanted = std::min(threads_, text.size() / kPartMinimum);
        std::vector<std::u16string_view> pieces;
        std::size_t from = 0;
        for (std::size_t k = 1; k < wanted; ++k) {
            const std::size_t at =
                text.find_first_of(u"\r\n", std::max(from, text.size() * k / wanted));
            if (at == std::u16string_view::npos) break;
            pieces.push_back(text.substr(from, at + 1 - from));
            from = at + 1;
        }
        pieces.push_back(text.substr(from));
        if (parts_.size() < pieces.size()) parts_.resize(pieces.size());
        const Cp932Choices* choices = Choices();
        const TextEncoding encoding = Encoding();
        const auto work = [&](std::size_t k) {
            Part& part = parts_[k];
            part.converted.clear();
            part.encoded.clear();
            part.unmappable = 0;
            Step().Step(pieces[k], pieces[k].size(), part.converted);
            EncodeTextAppend(part.converted, encoding, part.encoded, &part.unmappable, choices);
        };
        std::vector<std::thread> helpers;
        for (std::size_t k = 1; k < pieces.size(); ++k) helpers.emplace_back(work, k);
        work(0);
        for (std::thread& t : helpers) t.join();
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            AddUnmappable(parts_[k].unmappable);
            out += parts_[k].encoded;
        }
    }

    struct Part {
        std::u16string converted;
        std::string encoded;
        std::size_t unmappable = 0;
    };
    const std::size_t threads_ =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
    std::vector<Part> parts_;
};

class BlockConverter {
  public:
    BlockConverter(const Dictionary& dic, TextStep& step, ByteSource& in, ByteSink& out,
                   std::size_t blockBytes, std::optional<TextEncoding> force)
        : in_(in), out_(out), blockBytes_(blockBytes), decoder_(force), stepper_(dic, step) {}

    StreamResult Run() {
        std::thread reader([&] { Read(); });
        bool wrote = true;
        for (DecodedBlock block; wrote && queue_.Pop(block);) {
            writeChoices_ = std::move(block.choices);
            stepper_.Output(block.encoding, &writeChoices_);
            encoded_.clear();
            if (!bomWritten_) encoded_ += bom_;
            bomWritten_ = true;
            stepper_.Take(block.text, block.end, block.broken, encoded_);
            wrote = Write(encoded_);
        }
        if (!wrote) queue_.Stop();
        reader.join();
        result_.unmappable = stepper_.Unmappable();
        // The reader stopped at a failure before handing over a block: the
        // byte order mark it found still goes out, as the blocks before would.
        if (wrote && !bomWritten_) wrote = Write(bom_);
        if (wrote) wrote = out_.Flush(&result_.error);
        result_.encoding = read_.encoding;
        if (!wrote) {
            result_.status = StreamResult::Status::WriteFailed;
            return result_;
        }
        if (read_.status != StreamResult::Status::Ok) {
            result_.status = read_.status;
            result_.error = read_.error;
            result_.badByte = read_.badByte;
        }
        return result_;
    }

  private:
    // What the reading thread found; the converter looks only after joining it.
    struct ReadState {
        StreamResult::Status status = StreamResult::Status::Ok;
        int error = 0;
        std::size_t badByte = 0;
        TextEncoding encoding = TextEncoding::Cp932;
    };

    // The reading thread: reads, decodes, and hands each block over.
    void Read() {
        std::string bytes;
        DecodedBlock block;
        bool handed = false;
        for (bool end = false; !end;) {
            bytes.resize(blockBytes_);
            std::size_t got = 0;
            if (!in_.Read(bytes.data(), blockBytes_, got, &read_.error)) {
                read_.status = StreamResult::Status::ReadFailed;
                break;
            }
            end = got < blockBytes_;
            block.text.clear();
            const bool ok = decoder_.Feed(std::string_view(bytes.data(), got), end, block.text);
            read_.encoding = decoder_.Encoding();
            if (!ok) {
                read_.status = StreamResult::Status::Undecodable;
                read_.badByte = decoder_.BadByte();
            }
            block.end = end || !ok;
            block.broken = !ok;
            if (block.text.empty() && !block.end) continue;
            block.encoding = read_.encoding;
            block.choices = decoder_.Choices();
            if (!handed) bom_ = decoder_.ByteOrderMark();
            handed = true;
            if (!queue_.Push(block) || !ok) break;
        }
        if (!handed) bom_ = decoder_.ByteOrderMark();
        queue_.Close();
    }

    bool Write(std::string_view bytes) {
        return bytes.empty() || out_.Write(bytes.data(), bytes.size(), &result_.error);
    }

    ByteSource& in_;
    ByteSink& out_;
    const std::size_t blockBytes_;
    BlockQueue queue_{2};
    // The reading thread's own.
    StreamDecoder decoder_;
    ReadState read_;
    // Set by the reader before it hands over the first block, or before it
    // ends when it hands over none.
    std::string_view bom_;
    // The converting thread's own.
    PartsStepper stepper_;
    bool bomWritten_ = false;
    Cp932Choices writeChoices_;
    std::string encoded_;
    StreamResult result_;
};

}  // namespace

StreamResult TransformStream(const Dictionary& dic, TextStep& step, ByteSource& in, ByteSink& out,
                             std::optional<TextEncoding> force, std::size_t blockBytes) {
    return BlockConverter(dic, step, in, out, std::max<std::size_t>(blockBytes, 1), force).Run();
}

StreamResult ConvertStream(const Dictionary& dic, ByteSource& in, ByteSink& out,
                           std::optional<TextEncoding> force, std::size_t blockBytes) {
    ConvertStep step(dic);
    return TransformStream(dic, step, in, out, force, blockBytes);
}

}  // namespace sorivant::lib
