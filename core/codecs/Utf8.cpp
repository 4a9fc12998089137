/*
 * Converts strictly between UTF-8 and UTF-16. The decoders share one loop that stops at the first
 * character it cannot finish and says whether that was malformed or merely cut off; they differ in
 * how they treat a cut-off one and in whether the text before it is kept. Encoding cannot fail, as
 * lone surrogates are replaced.
 */
#include "core/codecs/Utf8.h"

#include <cstdint>
#include <cstring>

#include "core/codecs/AsciiRun.h"
#include "core/codecs/Utf16.h"

namespace sorivant {
namespace {

// CutOff means the bytes ran out in a character whose bytes so far had the right form; the caller
// decides whether more may follow.
enum class Outcome { Done, Malformed, CutOff };

// Decodes n bytes at p to dst, which has room for n units (no character
// takes fewer bytes than units). *used gets the bytes decoded, *written the
// units written; on Malformed or CutOff, *used is where that character starts.
Outcome DecodeInto(const unsigned char* p, std::size_t n, char16_t* dst, std::size_t* used,
                   std::size_t* written) {
    char16_t* d = dst;
    std::size_t i = 0;
    Outcome outcome = Outcome::Done;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            // Nothing else on this path moves i and d, so the call must take at least the byte at
            // i or the loop would not end.
            detail::CopyAsciiRun(p, n, i, d);
            continue;
        }
        std::size_t len;
        char32_t cp;
        char32_t min;
        // C0 and C1 are left out because they could only spell values below 0x80, and F5 and up
        // because they would pass U+10FFFF.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            outcome = Outcome::Malformed;
            break;
        }
        const std::size_t have = n - i < len ? n - i : len;
        std::size_t k = 1;
        for (; k < have && (p[i + k] & 0xC0) == 0x80; ++k) cp = cp << 6 | (p[i + k] & 0x3F);
        // Checked before the length, so a wrong byte is malformed even at the end: E3 41 is
        // Malformed, E3 81 is CutOff.
        if (k < have) {
            outcome = Outcome::Malformed;
            break;
        }
        if (have < len) {
            outcome = Outcome::CutOff;
            break;
        }
        // Refuses overlong forms (E0 80 80 gives 0, below 0x800), encoded surrogates (ED A0 80
        // gives D800) and values past the last code point (F4 90 80 80 gives 0x110000).
        if (cp < min || cp > 0x10FFFF || IsSurrogate(cp)) {
            outcome = Outcome::Malformed;
            break;
        }
        if (cp >= 0x10000) {
            *d++ = HighSurrogateOf(cp);
            *d++ = LowSurrogateOf(cp);
        } else {
            *d++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    *used = i;
    *written = static_cast<std::size_t>(d - dst);
    return outcome;
}

// Grows out to one unit per byte, the worst case, then trims it to what was written. The trim also
// happens on failure, so the text before the bad character stays in out.
Outcome AppendDecoded(std::string_view bytes, std::u16string& out, std::size_t* used) {
    const std::size_t old = out.size();
    out.resize(old + bytes.size());
    std::size_t written = 0;
    const Outcome outcome = DecodeInto(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size(), out.data() + old, used, &written);
    out.resize(old + written);
    return outcome;
}

}  // namespace

bool DecodeUtf8Append(std::string_view bytes, std::u16string& out, std::size_t* badOffset,
                      std::size_t firstOffset) {
    std::size_t used = 0;
    if (AppendDecoded(bytes, out, &used) == Outcome::Done) return true;
    if (badOffset) *badOffset = firstOffset + used;
    return false;
}

// A cut-off character counts as success: the result is then one to three bytes short of
// bytes.size(), and the caller must present those bytes again.
std::optional<std::size_t> DecodeUtf8WholeChars(std::string_view bytes, std::u16string& out,
                                                std::size_t* badOffset, std::size_t firstOffset) {
    std::size_t used = 0;
    if (AppendDecoded(bytes, out, &used) == Outcome::Malformed) {
        if (badOffset) *badOffset = firstOffset + used;
        return std::nullopt;
    }
    return used;
}

// Drops the partly decoded text on failure; empty input gives an empty string, not nullopt.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes, std::size_t* badOffset) {
    std::u16string out;
    if (!DecodeUtf8Append(bytes, out, badOffset)) return std::nullopt;
    return out;
}

void EncodeUtf8Append(std::u16string_view text, std::string& out) {
    const std::size_t old = out.size();
    // Three bytes per unit is the most any unit needs; the last line trims the excess.
    out.resize(old + 3 * text.size());
    char* d = out.data() + old;
    const char16_t* s = text.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t cp = s[i];
        if (cp < 0x80) {
            *d++ = static_cast<char>(cp);
            continue;
        }
        if (IsSurrogatePairAt(text, i)) {
            cp = CombineSurrogates(s[i], s[i + 1]);
            ++i;
        } else if (IsSurrogate(cp)) {
            // Written as EF BF BD and not counted here.
            cp = 0xFFFD;
        }
        if (cp < 0x800) {
            d[0] = static_cast<char>(0xC0 | cp >> 6);
            d[1] = static_cast<char>(0x80 | (cp & 0x3F));
            d += 2;
        } else if (cp < 0x10000) {
            // U+3042 splits into 3, 1 and 2, giving E3 81 82.
            d[0] = static_cast<char>(0xE0 | cp >> 12);
            d[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            d[2] = static_cast<char>(0x80 | (cp & 0x3F));
            d += 3;
        } else {
            // Two units in, four bytes out: within the three bytes a unit may take.
            d[0] = static_cast<char>(0xF0 | cp >> 18);
            d[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            d[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            d[3] = static_cast<char>(0x80 | (cp & 0x3F));
            d += 4;
        }
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    EncodeUtf8Append(text, out);
    return out;
}

}  // namespace sorivant
