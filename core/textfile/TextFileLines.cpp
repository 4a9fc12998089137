#include "core/textfile/TextFileLines.h"

#include <array>

namespace sorivant {
namespace {

// The body read as code units: bytes, or UTF-16 units in either order.
class Units {
  public:
    Units(std::string_view body, TextEncoding encoding)
        : p_(reinterpret_cast<const unsigned char*>(body.data())),
          width_(encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom ? 2
                                                                                              : 1),
          bigEndian_(encoding == TextEncoding::Utf16BeBom),
          count_(body.size() / width_) {}

    std::size_t count() const { return count_; }
    std::size_t width() const { return width_; }
    unsigned at(std::size_t i) const {
        if (width_ == 1) return p_[i];
        const unsigned a = p_[2 * i];
        const unsigned b = p_[2 * i + 1];
        return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
    }

  private:
    const unsigned char* p_;
    std::size_t width_;
    bool bigEndian_;
    std::size_t count_;
};

}  // namespace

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

FileLines SplitFileLines(std::string_view body, TextEncoding encoding) {
    const Units units(body, encoding);
    const std::size_t w = units.width();
    FileLines out;
    std::array<std::size_t, 4> seen{};
    int first = -1;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < units.count();) {
        const unsigned u = units.at(i);
        if (u != '\r' && u != '\n') {
            ++i;
            continue;
        }
        LineEndStyle style = LineEndStyle::Lf;
        std::size_t length = 1;
        if (u == '\r') {
            const bool lf1 = i + 1 < units.count() && units.at(i + 1) == '\n';
            const bool crlf2 =
                i + 2 < units.count() && units.at(i + 1) == '\r' && units.at(i + 2) == '\n';
            style = lf1 ? LineEndStyle::CrLf : crlf2 ? LineEndStyle::CrCrLf : LineEndStyle::Cr;
            length = lf1 ? 2 : crlf2 ? 3 : 1;
        }
        const auto kind = static_cast<std::size_t>(style);
        if (first < 0) first = static_cast<int>(kind);
        ++seen[kind];
        out.lines.push_back({begin, i * w, (i + length) * w, style});
        i += length;
        begin = i * w;
    }
    // The text after the last line end, unless the body ends with a line end.
    out.finalLineEnd = !out.lines.empty() && begin == body.size();
    if (!out.finalLineEnd) out.lines.push_back({begin, body.size(), body.size()});
    if (first >= 0) {
        auto best = static_cast<std::size_t>(first);
        for (std::size_t k = 0; k < seen.size(); ++k)
            if (seen[k] > seen[best]) best = k;
        out.mostUsed = static_cast<LineEndStyle>(best);
    }
    return out;
}

}  // namespace sorivant
