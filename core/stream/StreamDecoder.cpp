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

StreamDecoder::StreamDecoder(std::optional<TextEncoding> force)
    : phase_(force ? Phase::Decided : Phase::Start),
      encoding_(force.value_or(TextEncoding::Cp932)) {}

bool StreamDecoder::Feed(std::string_view bytes, bool end, std::u16string& text) {
    pending_.append(bytes);
    if (phase_ == Phase::Start) {
        // A byte order mark is up to three bytes.
        if (pending_.size() < 3 && !end) return true;
        phase_ = Phase::Undecided;
        if (const auto marked = EncodingOfByteOrderMark(pending_)) {
            encoding_ = *marked;
            bom_ = sorivant::ByteOrderMark(*marked);
            pending_.erase(0, bom_.size());
            offset_ = bom_.size();
            phase_ = Phase::Decided;
        }
    }
    if (phase_ == Phase::Undecided) {
        // ASCII reads and writes alike in every encoding here, so it goes on
        // at once; the bytes that decide wait for the window.
        const std::size_t ascii = FirstNonAscii(pending_);
        text.append(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(ascii));
        pending_.erase(0, ascii);
        offset_ += ascii;
        if (!end && pending_.size() <= kDetectionWindow) return true;
        encoding_ = pending_.empty() ? TextEncoding::Cp932 : DecideEncoding(pending_, end);
        phase_ = Phase::Decided;
    }
    return Decode(end, text);
}

bool StreamDecoder::Decode(bool end, std::u16string& text) {
    const std::size_t tail = end ? 0 : IncompleteTail(pending_, encoding_);
    std::string_view body(pending_.data(), pending_.size() - tail);
    const std::size_t before = text.size();
    DecodeProblems problems;
    DecodeTextAppend(body, encoding_, text, &problems, offset_);
    bool ok = true;
    if (!problems.empty()) {
        ok = false;
        badByte_ = problems.offsets.front() + 1;
        body = body.substr(0, problems.offsets.front() - offset_);
        text.resize(before);
        DecodeTextAppend(body, encoding_, text, nullptr, offset_);
    }
    if (encoding_ == TextEncoding::Cp932) choices_.Learn(body);
    offset_ += body.size();
    pending_.erase(0, body.size());
    return ok;
}

}  // namespace sorivant
