#include "core/stream/StreamDecoder.h"

#include <algorithm>

namespace sorivant {
namespace {

std::size_t FirstNonAscii(std::string_view bytes) {
    return static_cast<std::size_t>(
        std::find_if(bytes.begin(), bytes.end(),
                     [](char b) { return static_cast<unsigned char>(b) >= 0x80; }) -
        bytes.begin());
}

}  // namespace

StreamDecoder::StreamDecoder(std::optional<TextEncoding> force, bool keepCp932)
    : phase_(force ? Phase::Decided : Phase::Start),
      keepCp932_(keepCp932),
      encoding_(force.value_or(TextEncoding::Cp932)) {}

bool StreamDecoder::Feed(std::string_view bytes, bool end, std::u16string& text,
                         std::string* kept) {
    if (!keepCp932_) kept = nullptr;
    // Bytes are worked on where they lie, and only what waits for more is
    // copied.
    if (!pending_.empty() || phase_ != Phase::Decided) {
        pending_.append(bytes);
        bytes = pending_;
    }
    if (phase_ == Phase::Start) {
        // A byte order mark is up to four bytes (UTF-32, refused).
        if (bytes.size() < 4 && !end) return true;
        if (const auto mark = UnreadByteOrderMark(bytes)) return Refuse(*mark, 0);
        phase_ = Phase::Undecided;
        if (const auto marked = EncodingOfByteOrderMark(bytes)) {
            encoding_ = *marked;
            bom_ = sorivant::ByteOrderMark(*marked);
            bytes.remove_prefix(bom_.size());
            offset_ = bom_.size();
            phase_ = Phase::Decided;
        }
    }
    if (phase_ == Phase::Undecided) {
        // ASCII reads and writes alike in every encoding here, so it goes on
        // at once; the bytes that decide wait for the window.
        std::size_t ascii = FirstNonAscii(bytes);
        if (const auto escape = KanjiEscape(bytes.substr(0, ascii))) {
            if (kept)
                kept->append(bytes.substr(0, *escape));
            else
                text.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*escape));
            return Refuse("ISO-2022-JP", *escape);
        }
        // An escape may be cut between two reads.
        if (!end && ascii == bytes.size()) ascii -= KanjiEscapeTail(bytes.substr(0, ascii));
        if (kept)
            kept->append(bytes.substr(0, ascii));
        else
            text.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(ascii));
        bytes.remove_prefix(ascii);
        offset_ += ascii;
        if (!end && bytes.size() <= kDetectionWindow) {
            pending_.erase(0, pending_.size() - bytes.size());
            return true;
        }
        encoding_ = bytes.empty() ? TextEncoding::Cp932 : DecideEncoding(bytes, end);
        phase_ = Phase::Decided;
    }
    return Decode(bytes, end, text, kept);
}

bool StreamDecoder::Refuse(std::string_view encoding, std::size_t at) {
    unread_ = encoding;
    badByte_ = offset_ + at + 1;
    pending_.clear();
    return false;
}

bool StreamDecoder::Decode(std::string_view bytes, bool end, std::u16string& text,
                           std::string* kept) {
    const std::size_t tail = end ? 0 : IncompleteTail(bytes, encoding_);
    std::string_view body = bytes.substr(0, bytes.size() - tail);
    bool ok = true;
    if (kept && encoding_ == TextEncoding::Cp932) {
        kept->append(body);
    } else {
        keepCp932_ = false;
        const std::size_t before = text.size();
        DecodeProblems problems;
        Cp932Choices* choices = encoding_ == TextEncoding::Cp932 ? &choices_ : nullptr;
        // The codes are learnt while decoding; a failed block is decoded again
        // up to its bad byte, learning only from there.
        const Cp932Choices learnt = choices ? choices_ : Cp932Choices{};
        DecodeTextAppend(body, encoding_, text, &problems, offset_, choices);
        if (!problems.empty()) {
            ok = false;
            badByte_ = problems.offsets.front() + 1;
            body = body.substr(0, problems.offsets.front() - offset_);
            text.resize(before);
            if (choices) choices_ = learnt;
            DecodeTextAppend(body, encoding_, text, nullptr, offset_, choices);
        }
    }
    offset_ += body.size();
    // What is left waits for the next bytes.
    const std::string rest(bytes.substr(body.size()));
    pending_ = rest;
    return ok;
}

}  // namespace sorivant
