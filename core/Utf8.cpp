/*
 * Converts between UTF-8 and UTF-16, strictly in one direction and leniently in the other.
 * Decoding gives up at the first malformed sequence and returns no partial text, while encoding
 * always produces output by substituting for unpaired surrogates. Neither function keeps state
 * between calls.
 */
#include "core/Utf8.h"

namespace sorivant {

std::optional<std::u16string> DecodeUtf8(std::string_view bytes, std::size_t* badOffset) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        std::size_t len;
        char32_t cp;
        char32_t min;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2. min
            // is the smallest code point that needs the chosen length.
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            if (badOffset) *badOffset = i;
            return std::nullopt;
        }
        // Must come before the loop below, which reads up to p[i + len - 1].
        if (i + len > n) {
            if (badOffset) *badOffset = i;
            return std::nullopt;
        }
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                // The offset reported is that of the sequence's lead byte, not of the byte that
                // failed the test.
                if (badOffset) *badOffset = i;
                return std::nullopt;
            }
            // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
            cp = cp << 6 | (p[i + k] & 0x3F);
        }
        // Catches what the lead byte alone can't: E0 80 80 is overlong (0 is below 0x800), F4 90
        // 80 80 gives 0x110000, and ED A0 80 gives the surrogate 0xD800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            if (badOffset) *badOffset = i;
            return std::nullopt;
        }
        if (cp >= 0x10000) {
            // For U+1F600 this leaves 0xF600, whose upper ten bits 0x3D and lower ten 0x200 give
            // D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is the worst case, as a surrogate pair takes four for its two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate, so the loop doesn't meet it again as a
            // lone one.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | cp >> 6));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // The lead byte carries the top four bits and the others six each: 0x3042 becomes E3
            // 81 82.
            out.push_back(static_cast<char>(0xE0 | cp >> 12));
            out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | cp >> 18));
            out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace sorivant
