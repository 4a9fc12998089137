/*
 * Makes paths and other bytes fit to show in a message. EscapeForDisplay goes through the bytes,
 * copies printable ASCII and whole valid UTF-8 sequences, and writes any other byte as \xNN.
 * DisplayPath first gets the path as bytes, which differs between Windows and other systems.
 */
#include "core/reasons/DisplayPath.h"

namespace sorivant {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    // The first byte sets the length and narrows the range of the second. ED A0 80 would be a
    // surrogate: ED lowers hi to 9F, so A0 fails and the result is 0.
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;  // overlong
        if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;  // overlong
        if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below, since a text may end in the middle of a sequence.
    if (i + len > s.size()) return 0;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < lo || second > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}

void AppendEscaped(std::string& out, unsigned char b) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    // High half first: 0x1B becomes \x1B.
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

}  // namespace

std::string EscapeForDisplay(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                AppendEscaped(out, b);
            else
                out += static_cast<char>(b);
            ++i;
        } else if (const std::size_t len = Utf8SequenceAt(bytes, i)) {
            out.append(bytes, i, len);
            i += len;
        } else {
            // Only one byte is skipped, so a valid character right after a broken one is still
            // found: E3 41 gives \xE3A.
            AppendEscaped(out, b);
            ++i;
        }
    }
    return out;
}

std::string DisplayPath(const std::filesystem::path& path) {
#ifdef _WIN32
    // The conversion to UTF-8 can throw for a name with an unpaired surrogate, and a message must
    // still come out.
    try {
        const std::u8string s = path.u8string();
        return EscapeForDisplay(std::string(s.begin(), s.end()));
    } catch (const std::exception&) {
        return "(表示できない名前)";
    }
#else
    return EscapeForDisplay(path.native());
#endif
}

}  // namespace sorivant
