/*
 * Cuts a file's bytes into lines without decoding them, tallying the line ends on the way. Next
 * moves a cursor forward through the body one code unit at a time and hands out byte ranges that
 * join up without gaps. The same pass gathers what MostUsed and FinalLineEnd report, so both are
 * settled only once Next has returned false. LineEndChars goes the other way, from a style to its
 * characters.
 */
#include "core/textfile/TextFileLines.h"

#include <iterator>

namespace sorivant {

std::u16string_view LineEndChars(LineEndStyle style) {
    switch (style) {
        case LineEndStyle::CrLf:
            return u"\r\n";
        case LineEndStyle::Lf:
            return u"\n";
        case LineEndStyle::Cr:
            return u"\r";
        case LineEndStyle::CrCrLf:
            return u"\r\r\n";
    }
    return u"\r\n";
}

FileLineReader::FileLineReader(std::string_view body, TextEncoding encoding)
    : p_(reinterpret_cast<const unsigned char*>(body.data())),
      size_(body.size()),
      width_(encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom ? 2 : 1),
      bigEndian_(encoding == TextEncoding::Utf16BeBom) {}

// The body read as code units: bytes, or UTF-16 units in either order.
unsigned FileLineReader::At(std::size_t i) const {
    if (width_ == 1) return p_[i];
    const unsigned a = p_[2 * i];
    const unsigned b = p_[2 * i + 1];
    return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
}

bool FileLineReader::Next(FileLine& line) {
    if (ended_) return false;
    // An odd last byte of a UTF-16 body is not counted as a unit, so At never reads past the end;
    // the last line's range runs to size_ and still covers it.
    const std::size_t count = size_ / width_;
    const std::size_t w = width_;
    for (; i_ < count; ++i_) {
        const unsigned u = At(i_);
        if (u != '\r' && u != '\n') continue;
        LineEndStyle style = LineEndStyle::Lf;
        std::size_t length = 1;
        if (u == '\r') {
            const bool lf1 = i_ + 1 < count && At(i_ + 1) == '\n';
            const bool crlf2 = i_ + 2 < count && At(i_ + 1) == '\r' && At(i_ + 2) == '\n';
            // The two units after a CR decide its style. CR CR LF is one end of three units, while
            // CR CR followed by a letter is two lone CRs with an empty line between them.
            style = lf1 ? LineEndStyle::CrLf : crlf2 ? LineEndStyle::CrCrLf : LineEndStyle::Cr;
            length = lf1 ? 2 : crlf2 ? 3 : 1;
        }
        const auto kind = static_cast<std::size_t>(style);
        if (first_ < 0) first_ = static_cast<int>(kind);
        ++seen_[kind];
        line = {begin_, i_ * w, (i_ + length) * w, style};
        i_ += length;
        begin_ = i_ * w;
        return true;
    }
    ended_ = true;
    // The text after the last line end, unless the body ends with a line end.
    finalLineEnd_ = first_ >= 0 && begin_ == size_;
    if (finalLineEnd_) return false;
    line = {begin_, size_, size_};
    return true;
}

LineEndStyle FileLineReader::MostUsed() const {
    if (first_ < 0) return LineEndStyle::CrLf;
    auto best = static_cast<std::size_t>(first_);
    // Strictly greater, so a style that merely equals the first one met does not displace it: two
    // LF followed by two CR LF gives LF.
    for (std::size_t k = 0; k < std::size(seen_); ++k)
        if (seen_[k] > seen_[best]) best = k;
    return static_cast<LineEndStyle>(best);
}

}  // namespace sorivant
