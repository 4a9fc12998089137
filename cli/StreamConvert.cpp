#include "cli/StreamConvert.h"

#include <algorithm>
#include <cstring>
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

// Bytes a character can take beyond the first, at most (UTF-8).
constexpr std::size_t kLongestTail = 3;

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

// Reading and decoding run on a thread of their own, a block or two ahead of
// the conversion, which is most of the work; the output is the same as one
// thread would write.
class BlockConverter {
  public:
    BlockConverter(const Dictionary& dic, ByteSource& in, ByteSink& out, std::size_t blockBytes)
        : dic_(dic),
          in_(in),
          out_(out),
          blockBytes_(blockBytes),
          reach_(Reach(dic)),
          cutAtLineEnds_(!SourcesHoldLineEnds(dic)) {
        raw_.resize(blockBytes_ + kLongestTail);
    }

    StreamResult Run(std::optional<TextEncoding> force) {
        std::thread reader([&] { Read(force); });
        bool wrote = true;
        for (DecodedBlock block; wrote && queue_.Pop(block);) {
            text_ += block.text;
            wrote = WriteByteOrderMark() && ConvertAndWrite(block.end);
        }
        if (!wrote) queue_.Stop();
        reader.join();
        // The reader stopped at a failure before handing over a block: the
        // byte order mark it found still goes out, as the blocks before would.
        if (wrote && read_.detected) wrote = WriteByteOrderMark();
        if (!wrote) return Fail(StreamResult::Status::WriteFailed);
        result_.encoding = read_.encoding;
        if (read_.status != StreamResult::Status::Ok) {
            result_.status = read_.status;
            result_.error = read_.error;
            result_.badByte = read_.badByte;
            return result_;
        }
        if (!out_.Flush(&result_.error)) return Fail(StreamResult::Status::WriteFailed);
        return result_;
    }

  private:
    // What the reading thread found; the converter looks only after a Pop or
    // after joining it.
    struct ReadState {
        StreamResult::Status status = StreamResult::Status::Ok;
        int error = 0;
        std::size_t badByte = 0;
        bool detected = false;
        TextEncoding encoding = TextEncoding::Cp932;
        std::size_t bom = 0;  // bytes of byte order mark to write first
    };

    StreamResult Fail(StreamResult::Status status) {
        result_.status = status;
        result_.encoding = read_.encoding;
        return result_;
    }

    // The reading thread: reads, detects the encoding from the first block,
    // decodes, and hands each block over.
    void Read(std::optional<TextEncoding> force) {
        DecodedBlock block;
        for (bool end = false; !end;) {
            std::size_t got = 0;
            if (!in_.Read(raw_.data() + carried_, blockBytes_, got, &read_.error)) {
                read_.status = StreamResult::Status::ReadFailed;
                break;
            }
            end = got < blockBytes_;
            std::string_view bytes(raw_.data(), carried_ + got);
            if (!read_.detected) {
                read_.encoding = force ? *force
                                 : end ? DetectEncoding(bytes)
                                       : DetectEncodingOfStart(bytes);
                // A forced encoding reads a byte order mark as a character.
                read_.bom = force ? 0 : BomLength(read_.encoding);
                read_.detected = true;
                bytes.remove_prefix(read_.bom);
                offset_ += read_.bom;
            }
            block.text.clear();
            if (!Decode(bytes, end, block.text)) {
                read_.status = StreamResult::Status::Undecodable;
                break;
            }
            block.end = end;
            if (!queue_.Push(block)) break;
        }
        queue_.Close();
    }

    // Appends the complete characters of bytes to text and keeps an
    // incomplete last one at the front of raw_ for the next read.
    bool Decode(std::string_view bytes, bool end, std::u16string& text) {
        const std::size_t tail = end ? 0 : IncompleteTail(bytes, read_.encoding);
        DecodeProblems problems;
        DecodeTextAppend(bytes.substr(0, bytes.size() - tail), read_.encoding, text, &problems,
                         offset_);
        if (!problems.empty()) {
            read_.badByte = problems.offsets.front() + 1;
            return false;
        }
        offset_ += bytes.size() - tail;
        std::memmove(raw_.data(), bytes.data() + bytes.size() - tail, tail);
        carried_ = tail;
        return true;
    }

    bool WriteByteOrderMark() {
        if (bomWritten_) return true;
        bomWritten_ = true;
        return Write(ByteOrderMark(read_.encoding).substr(0, read_.bom));
    }

    // Converts what text_ holds up to its last line end (all of it at the
    // end) and writes it; the rest waits for more input. A text without line
    // ends is cut where no source reaching past the cut can start.
    bool ConvertAndWrite(bool end) {
        const std::u16string_view text = text_;
        const std::size_t lineEnd =
            end || !cutAtLineEnds_ ? std::u16string_view::npos : text.find_last_of(u"\r\n");
        // Nothing held over from a cut without a line end: the text to write
        // ends at a line end or at the end of the input, and splits freely.
        if ((end || lineEnd != std::u16string_view::npos) && converted_.empty()) {
            const std::size_t upTo = end ? text.size() : lineEnd + 1;
            const bool wrote = ConvertInParts(text.substr(0, upTo));
            text_.erase(0, upTo);
            return wrote;
        }
        std::size_t done = 0;
        if (end) {
            ConvertTextAppend(dic_, text, converted_);
            done = text.size();
        } else if (lineEnd != std::u16string_view::npos) {
            ConvertTextAppend(dic_, text.substr(0, lineEnd + 1), converted_);
            done = lineEnd + 1;
        } else if (text.size() > reach_) {
            done = ConvertTextUntil(dic_, text, text.size() - reach_ + 1, converted_);
        }
        text_.erase(0, done);
        // The two halves of a surrogate pair are written together.
        char16_t held = 0;
        if (!end && !converted_.empty() && IsHighSurrogate(converted_.back())) {
            held = converted_.back();
            converted_.pop_back();
        }
        encoded_.clear();
        EncodeTextAppend(converted_, read_.encoding, encoded_, &result_.unmappable);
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
        const auto work = [&](std::size_t k) {
            Part& part = parts_[k];
            part.converted.clear();
            part.encoded.clear();
            part.unmappable = 0;
            ConvertTextAppend(dic_, pieces[k], part.converted);
            EncodeTextAppend(part.converted, read_.encoding, part.encoded, &part.unmappable);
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

    const Dictionary& dic_;
    ByteSource& in_;
    ByteSink& out_;
    const std::size_t blockBytes_;
    const std::size_t reach_;
    const bool cutAtLineEnds_;
    BlockQueue queue_{2};
    // The reading thread's own.
    std::string raw_;          // read buffer; an incomplete character first
    std::size_t carried_ = 0;  // bytes of that character
    std::size_t offset_ = 0;   // input offset of raw_[0]
    ReadState read_;
    // The converting thread's own.
    bool bomWritten_ = false;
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

StreamResult ConvertStream(const Dictionary& dic, ByteSource& in, ByteSink& out,
                           std::optional<TextEncoding> force, std::size_t blockBytes) {
    return BlockConverter(dic, in, out, std::max<std::size_t>(blockBytes, 1)).Run(force);
}

}  // namespace sorivant::cli
