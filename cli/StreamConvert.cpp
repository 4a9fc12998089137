#include "cli/StreamConvert.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ConversionEngine.h"
#include "core/Cp932.h"
#include "core/Utf8.h"

namespace sorivant::cli {
namespace {

// Bytes a character can take beyond the first, at most (UTF-8).
constexpr std::size_t kLongestTail = 3;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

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

std::string_view ByteOrderMark(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8Bom:
            return "\xEF\xBB\xBF";
        case TextEncoding::Utf16LeBom:
            return "\xFF\xFE";
        case TextEncoding::Utf16BeBom:
            return "\xFE\xFF";
        case TextEncoding::Cp932:
        case TextEncoding::Utf8:
            break;
    }
    return {};
}

// Appends the text of bytes to out; on an undecodable byte returns false with
// its offset (from base) in *bad.
bool DecodeAppend(std::string_view bytes, TextEncoding encoding, std::size_t base,
                  std::u16string& out, std::size_t* bad) {
    DecodeProblems problems;
    switch (encoding) {
        case TextEncoding::Cp932:
            DecodeCp932Append(bytes, out, &problems, base);
            break;
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom:
            return DecodeUtf8Append(bytes, out, bad, base);
        case TextEncoding::Utf16LeBom:
        case TextEncoding::Utf16BeBom:
            out += DecodeTextBody(bytes, encoding, &problems, base);
            break;
    }
    if (problems.empty()) return true;
    *bad = problems.offsets.front();
    return false;
}

// Appends text in encoding to out, adding what it could not hold to *unmappable.
void EncodeAppend(std::u16string_view text, TextEncoding encoding, std::string& out,
                  std::size_t* unmappable) {
    switch (encoding) {
        case TextEncoding::Cp932:
            EncodeCp932Append(text, out, unmappable);
            return;
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom:
            // Only a lone surrogate is beyond UTF-8, and it is written as U+FFFD.
            EncodeUtf8Append(text, out);
            return;
        case TextEncoding::Utf16LeBom:
        case TextEncoding::Utf16BeBom: {
            std::size_t lost = 0;
            out += EncodeTextBody(text, encoding, &lost);
            *unmappable += lost;
            return;
        }
    }
}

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
        bool first = true;
        for (bool end = false; !end;) {
            std::size_t got = 0;
            if (!in_.Read(raw_.data() + carried_, blockBytes_, got, &result_.error))
                return Fail(StreamResult::Status::ReadFailed);
            end = got < blockBytes_;
            std::string_view bytes(raw_.data(), carried_ + got);
            if (first) {
                first = false;
                result_.encoding = force ? *force
                                   : end ? DetectEncoding(bytes)
                                         : DetectEncodingOfStart(bytes);
                // A forced encoding reads a byte order mark as a character.
                const std::size_t bom = force ? 0 : BomLength(result_.encoding);
                if (!Write(ByteOrderMark(result_.encoding).substr(0, bom)))
                    return Fail(StreamResult::Status::WriteFailed);
                bytes.remove_prefix(bom);
                offset_ += bom;
            }
            if (!Decode(bytes, end)) return Fail(StreamResult::Status::Undecodable);
            if (!ConvertAndWrite(end)) return Fail(StreamResult::Status::WriteFailed);
        }
        if (!out_.Flush(&result_.error)) return Fail(StreamResult::Status::WriteFailed);
        return result_;
    }

  private:
    StreamResult Fail(StreamResult::Status status) {
        result_.status = status;
        return result_;
    }

    // Appends the complete characters of bytes to text_ and keeps an
    // incomplete last one at the front of raw_ for the next read.
    bool Decode(std::string_view bytes, bool end) {
        const std::size_t tail = end ? 0 : IncompleteTail(bytes, result_.encoding);
        std::size_t bad = 0;
        if (!DecodeAppend(bytes.substr(0, bytes.size() - tail), result_.encoding, offset_, text_,
                          &bad)) {
            result_.badByte = bad + 1;
            return false;
        }
        offset_ += bytes.size() - tail;
        std::memmove(raw_.data(), bytes.data() + bytes.size() - tail, tail);
        carried_ = tail;
        return true;
    }

    // Converts what text_ holds up to its last line end (all of it at the
    // end) and writes it; the rest waits for more input. A text without line
    // ends is cut where no source reaching past the cut can start.
    bool ConvertAndWrite(bool end) {
        const std::u16string_view text = text_;
        std::size_t done = 0;
        if (end) {
            ConvertTextAppend(dic_, text, converted_);
            done = text.size();
        } else if (const std::size_t lineEnd =
                       cutAtLineEnds_ ? text.find_last_of(u"\r\n") : std::u16string_view::npos;
                   lineEnd != std::u16string_view::npos) {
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
        EncodeAppend(converted_, result_.encoding, encoded_, &result_.unmappable);
        converted_.clear();
        if (held != 0) converted_.push_back(held);
        return Write(encoded_);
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
    std::string raw_;           // read buffer; an incomplete character first
    std::size_t carried_ = 0;   // bytes of that character
    std::size_t offset_ = 0;    // input offset of raw_[0]
    std::u16string text_;       // decoded, not yet converted
    std::u16string converted_;  // converted, not yet written
    std::string encoded_;       // converted_ in the output encoding
    StreamResult result_;
};

}  // namespace

StreamResult ConvertStream(const Dictionary& dic, ByteSource& in, ByteSink& out,
                           std::optional<TextEncoding> force, std::size_t blockBytes) {
    return BlockConverter(dic, in, out, std::max<std::size_t>(blockBytes, 1)).Run(force);
}

}  // namespace sorivant::cli
