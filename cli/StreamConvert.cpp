#include "cli/StreamConvert.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "cli/BlockQueue.h"
#include "core/codecs/Utf16.h"
#include "core/engine/ConversionEngine.h"

namespace sorivant::cli {
namespace {

// A part small enough converts faster on its own than a thread starts.
constexpr std::size_t kPartMinimum = 64 * 1024;
// Beyond a few threads the reading and writing are what is waited for.
constexpr std::size_t kMaxThreads = 4;

// How far past a position the engine looks: the longest source, and never
// less than the three characters its filter reads.
std::size_t Reach(const Dictionary& dic) {
    std::size_t longest = 3;
    for (const DicRow& row : dic.DicTable()) longest = std::max(longest, row.SourceText.size());
    return longest;
}

// A file's lines cannot hold a line end, but rows built in memory can.
bool SourcesHoldLineEnds(const Dictionary& dic) {
    for (const DicRow& row : dic.DicTable())
        if (row.SourceText.find_first_of(u"\r\n") != std::u16string::npos) return true;
    return false;
}

std::size_t FirstNonAscii(std::string_view bytes) {
    return static_cast<std::size_t>(
        std::find_if(bytes.begin(), bytes.end(),
                     [](char b) { return static_cast<unsigned char>(b) >= 0x80; }) -
        bytes.begin());
}

// Reading and decoding run on a thread of their own, a block or two ahead of
// the conversion, which is most of the work; the output is the same as one
// thread would write.
class BlockConverter {
  public:
    BlockConverter(const Dictionary& dic, TextStep& step, ByteSource& in, ByteSink& out,
                   std::size_t blockBytes)
        : step_(step),
          in_(in),
          out_(out),
          blockBytes_(blockBytes),
          reach_(Reach(dic)),
          cutAtLineEnds_(!SourcesHoldLineEnds(dic)) {}

    StreamResult Run(std::optional<TextEncoding> force) {
        std::thread reader([&] { Read(force); });
        bool wrote = true;
        for (DecodedBlock block; wrote && queue_.Pop(block);) {
            text_ += block.text;
            encoding_ = block.encoding;
            writeChoices_ = std::move(block.choices);
            wrote = WriteByteOrderMark() && ConvertAndWrite(block.end, block.broken);
        }
        if (!wrote) queue_.Stop();
        reader.join();
        // The reader stopped at a failure before handing over a block: the
        // byte order mark it found still goes out, as the blocks before would.
        if (wrote) wrote = WriteByteOrderMark() && out_.Flush(&result_.error);
        if (!wrote) return Fail(StreamResult::Status::WriteFailed);
        result_.encoding = read_.encoding;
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
    enum class Phase { Start, Undecided, Decided };

    StreamResult Fail(StreamResult::Status status) {
        result_.status = status;
        result_.encoding = read_.encoding;
        return result_;
    }

    // The reading thread: reads, decides the encoding, decodes, and hands
    // each block over.
    void Read(std::optional<TextEncoding> force) {
        Phase phase = force ? Phase::Decided : Phase::Start;
        if (force) read_.encoding = *force;  // a byte order mark is then read as a character
        std::string pending;                 // read, not yet decoded
        DecodedBlock block;
        for (bool end = false; !end;) {
            const std::size_t at = pending.size();
            pending.resize(at + blockBytes_);
            std::size_t got = 0;
            if (!in_.Read(pending.data() + at, blockBytes_, got, &read_.error)) {
                read_.status = StreamResult::Status::ReadFailed;
                break;
            }
            pending.resize(at + got);
            end = got < blockBytes_;
            if (phase == Phase::Start) {
                // A byte order mark is up to three bytes.
                if (pending.size() < 3 && !end) continue;
                phase = Phase::Undecided;
                if (const auto marked = EncodingOfByteOrderMark(pending)) {
                    read_.encoding = *marked;
                    bom_ = ByteOrderMark(*marked);
                    pending.erase(0, bom_.size());
                    offset_ = bom_.size();
                    phase = Phase::Decided;
                }
            }
            block.text.clear();
            if (phase == Phase::Undecided) {
                // ASCII reads and writes alike in every encoding here, so it
                // goes on at once; the bytes that decide wait for the window.
                const std::size_t ascii = FirstNonAscii(pending);
                block.text.assign(pending.begin(), pending.begin() + ascii);
                pending.erase(0, ascii);
                offset_ += ascii;
                if (pending.empty() && !end) {
                    block.end = false;
                    if (!Hand(block)) break;
                    continue;
                }
                if (!end && pending.size() <= kDetectionWindow) {
                    if (!block.text.empty() && !Hand(block)) break;
                    continue;
                }
                read_.encoding =
                    pending.empty() ? TextEncoding::Cp932 : DecideEncoding(pending, end);
                phase = Phase::Decided;
            }
            const bool ok = Decode(pending, end, block.text);
            block.end = end || !ok;
            block.broken = !ok;
            if (!Hand(block) || !ok) break;
        }
        queue_.Close();
    }

    bool Hand(DecodedBlock& block) {
        block.encoding = read_.encoding;
        block.choices = readChoices_;
        return queue_.Push(block);
    }

    // Appends the complete characters of pending to text and keeps an
    // incomplete last one in pending for the next read. On an undecodable byte,
    // appends the text before it and returns false.
    bool Decode(std::string& pending, bool end, std::u16string& text) {
        const TextEncoding encoding = read_.encoding;
        const std::size_t tail = end ? 0 : IncompleteTail(pending, encoding);
        std::string_view body(pending.data(), pending.size() - tail);
        const std::size_t before = text.size();
        DecodeProblems problems;
        DecodeTextAppend(body, encoding, text, &problems, offset_);
        bool ok = true;
        if (!problems.empty()) {
            ok = false;
            read_.status = StreamResult::Status::Undecodable;
            read_.badByte = problems.offsets.front() + 1;
            body = body.substr(0, problems.offsets.front() - offset_);
            text.resize(before);
            DecodeTextAppend(body, encoding, text, nullptr, offset_);
        }
        if (encoding == TextEncoding::Cp932) readChoices_.Learn(body);
        offset_ += body.size();
        pending.erase(0, body.size());
        return ok;
    }

    bool WriteByteOrderMark() {
        if (bomWritten_) return true;
        bomWritten_ = true;
        return Write(bom_);
    }

    const Cp932Choices* Choices() const {
        return encoding_ == TextEncoding::Cp932 ? &writeChoices_ : nullptr;
    }

    // Steps through what text_ holds up to its last line end (all of it at
    // the end) and writes it; the rest waits for more input. A text without
    // line ends is cut where no source reaching past the cut can start.
    bool ConvertAndWrite(bool end, bool broken) {
        const std::u16string_view text = text_;
        const std::size_t lineEnd =
            end || !cutAtLineEnds_ ? std::u16string_view::npos : text.find_last_of(u"\r\n");
        // Nothing held over from a cut without a line end: the text to write
        // ends at a line end or at the end of the input, and splits freely.
        if (step_.Independent() && (end || lineEnd != std::u16string_view::npos) &&
            converted_.empty()) {
            const std::size_t upTo = end ? text.size() : lineEnd + 1;
            const bool wrote = ConvertInParts(text.substr(0, upTo));
            text_.erase(0, upTo);
            return wrote;
        }
        std::size_t done = 0;
        if (end) {
            done = step_.Step(text, text.size(), converted_);
            if (!broken) step_.Finish(converted_);
        } else if (lineEnd != std::u16string_view::npos) {
            done = step_.Step(text.substr(0, lineEnd + 1), lineEnd + 1, converted_);
        } else if (text.size() > reach_) {
            done = step_.Step(text, text.size() - reach_ + 1, converted_);
        }
        text_.erase(0, done);
        // The two halves of a surrogate pair are written together.
        char16_t held = 0;
        if (!end && !converted_.empty() && IsHighSurrogate(converted_.back())) {
            held = converted_.back();
            converted_.pop_back();
        }
        encoded_.clear();
        EncodeTextAppend(converted_, encoding_, encoded_, &result_.unmappable, Choices());
        converted_.clear();
        if (held != 0) converted_.push_back(held);
        return Write(encoded_);
    }

    // Converts and encodes text in parts cut just after line ends, on several
    // threads at once, and writes them in order. Exact: no source holds a
    // line end, so no match can reach across a cut.
    bool ConvertInParts(std::u16string_view text) {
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
        const auto work = [&](std::size_t k) {
            Part& part = parts_[k];
            part.converted.clear();
            part.encoded.clear();
            part.unmappable = 0;
            step_.Step(pieces[k], pieces[k].size(), part.converted);
            EncodeTextAppend(part.converted, encoding_, part.encoded, &part.unmappable, choices);
        };
        std::vector<std::thread> helpers;
        for (std::size_t k = 1; k < pieces.size(); ++k) helpers.emplace_back(work, k);
        work(0);
        for (std::thread& t : helpers) t.join();
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            result_.unmappable += parts_[k].unmappable;
            if (!Write(parts_[k].encoded)) return false;
        }
        return true;
    }

    bool Write(std::string_view bytes) {
        return bytes.empty() || out_.Write(bytes.data(), bytes.size(), &result_.error);
    }

    TextStep& step_;
    ByteSource& in_;
    ByteSink& out_;
    const std::size_t blockBytes_;
    const std::size_t reach_;
    const bool cutAtLineEnds_;
    BlockQueue queue_{2};
    std::string_view bom_;  // set before the first block is handed over
    // The reading thread's own.
    std::size_t offset_ = 0;  // input offset of the first byte not yet decoded
    Cp932Choices readChoices_;
    ReadState read_;
    // The converting thread's own.
    bool bomWritten_ = false;
    TextEncoding encoding_ = TextEncoding::Cp932;
    Cp932Choices writeChoices_;
    std::u16string text_;       // decoded, not yet converted
    std::u16string converted_;  // converted, not yet written
    std::string encoded_;       // converted_ in the output encoding
    StreamResult result_;
    // Conversion in parts: how many threads at most, and each part's buffers.
    struct Part {
        std::u16string converted;
        std::string encoded;
        std::size_t unmappable = 0;
    };
    const std::size_t threads_ =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
    std::vector<Part> parts_;
};

}  // namespace

std::size_t ConvertStep::Step(std::u16string_view text, std::size_t until, std::u16string& out) {
    return ConvertTextUntil(dic_, text, until, out);
}

StreamResult TransformStream(const Dictionary& dic, TextStep& step, ByteSource& in, ByteSink& out,
                             std::optional<TextEncoding> force, std::size_t blockBytes) {
    return BlockConverter(dic, step, in, out, std::max<std::size_t>(blockBytes, 1)).Run(force);
}

StreamResult ConvertStream(const Dictionary& dic, ByteSource& in, ByteSink& out,
                           std::optional<TextEncoding> force, std::size_t blockBytes) {
    ConvertStep step(dic);
    return TransformStream(dic, step, in, out, force, blockBytes);
}

}  // namespace sorivant::cli
