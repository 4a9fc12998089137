// Encoding detection against a plain reading of its rule, written out here
// on its own: a byte order mark decides; ASCII decides nothing; from the
// first other byte, within the window: when both read everything, UTF-8
// unless it reads as more implausible characters (outside what Japanese and
// Latin text is made of); when one stops first, the other, unless the bytes
// before read as strictly fewer implausible characters in the one that
// stopped, or, for UTF-8, at least kUtf8Evidence characters of three or four
// bytes read as no more implausible; surrogates in three bytes count as
// characters. Beside it, what is refused as an encoding not read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codecs/Cp932Tables.h"
#include "core/codecs/TextEncoding.h"
#include "fuzz/FuzzSupport.h"

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

unsigned At(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

bool Plausible(char32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F) ||
           (c >= 0xA0 && c <= 0xFF) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF9F) ||
           (c >= 0x2010 && c <= 0x2029) || c >= 0x10000;  // beyond the BMP: a pair
}

// UTF-8 by the table of well-formed sequences. Returns where reading stops;
// with cutOff, a lead byte followed by continuation bytes only, fewer than
// it needs, at the very end is waiting for more and does not stop it.
// Characters read go to chars (the cut one not).
std::size_t ReadUtf8(std::string_view s, bool cutOff, std::vector<char32_t>& chars) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned b = At(s, i);
        // The well-formed sequences: lead bytes, length, second byte's range.
        struct Form {
            unsigned first, last;
            std::size_t len;
            unsigned lo, hi;
        };
        static constexpr Form kForms[] = {
            {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
            {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
            {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
        };
        const Form* form = nullptr;
        for (const Form& f : kForms)
            if (b >= f.first && b <= f.last) form = &f;
        if (!form) return i;
        const std::size_t len = form->len;
        const unsigned lo = form->lo, hi = form->hi;
        if (i + len > s.size()) {
            bool continuations = true;
            for (std::size_t k = i + 1; k < s.size(); ++k)
                continuations = continuations && (At(s, k) & 0xC0) == 0x80;
            return cutOff && continuations ? s.size() : i;
        }
        char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned t = At(s, i + k);
            if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return i;
            c = c << 6 | (t & 0x3F);
        }
        chars.push_back(c);
        i += len;
    }
    return i;
}

// Code page 932 by its tables: a lead byte takes a trail byte; a lead byte
// alone at the very end waits for more when cutOff.
std::size_t ReadCp932(std::string_view s, bool cutOff, std::vector<char32_t>& chars) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned b = At(s, i);
        if (!cp932::IsLeadByte(static_cast<unsigned char>(b))) {
            if (b != 0 && cp932::kSingle[b] == 0) return i;
            chars.push_back(b == 0 ? 0 : cp932::kSingle[b]);
            ++i;
            continue;
        }
        if (i + 1 == s.size()) return cutOff ? s.size() : i;
        const unsigned t = At(s, i + 1);
        if (!cp932::IsTrailByte(static_cast<unsigned char>(t))) return i;
        const char16_t c =
            cp932::kDouble[cp932::LeadIndex(static_cast<unsigned char>(b)) * cp932::kTrailCount +
                           (t - 0x40)];
        if (c == 0) return i;
        chars.push_back(c);
        i += 2;
    }
    return i;
}

std::size_t Implausible(const std::vector<char32_t>& chars) {
    std::size_t n = 0;
    for (char32_t c : chars) n += !Plausible(c);
    return n;
}

std::size_t LongUtf8(const std::vector<char32_t>& chars) {
    std::size_t n = 0;
    for (char32_t c : chars) n += c >= 0x800;
    return n;
}

TextEncoding Read(std::string_view rest, bool complete) {
    const bool cutOff = !complete || rest.size() > kDetectionWindow;
    const std::string_view window = rest.substr(0, kDetectionWindow);
    std::vector<char32_t> ignored;
    const std::size_t utf8End = ReadUtf8(window, cutOff, ignored);
    const std::size_t cp932End = ReadCp932(window, cutOff, ignored);
    if (utf8End == 0) return TextEncoding::Cp932;
    const std::string_view sample = window.substr(0, std::min(utf8End, cp932End));
    std::vector<char32_t> asUtf8, asCp932;
    ReadUtf8(sample, true, asUtf8);
    ReadCp932(sample, true, asCp932);
    const std::size_t u = Implausible(asUtf8), c = Implausible(asCp932);
    if (utf8End < cp932End)
        return u < c || (u == c && LongUtf8(asUtf8) >= kUtf8Evidence) ? TextEncoding::Utf8
                                                                      : TextEncoding::Cp932;
    if (cp932End < utf8End) return c < u ? TextEncoding::Cp932 : TextEncoding::Utf8;
    return u <= c ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

bool SurrogateAt(std::string_view s, std::size_t i) {
    return i + 2 < s.size() && At(s, i) == 0xED && At(s, i + 1) >= 0xA0 && At(s, i + 1) <= 0xBF &&
           At(s, i + 2) >= 0x80 && At(s, i + 2) <= 0xBF;
}

TextEncoding Rule(std::string_view bytes, bool complete) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::Utf8Bom;
    if (bytes.starts_with("\xFF\xFE")) return TextEncoding::Utf16LeBom;
    if (bytes.starts_with("\xFE\xFF")) return TextEncoding::Utf16BeBom;
    std::size_t first = 0;
    while (first < bytes.size() && At(bytes, first) < 0x80) ++first;
    if (first == bytes.size()) return TextEncoding::Cp932;
    const std::string_view rest = bytes.substr(first);
    const TextEncoding read = Read(rest, complete);
    // Surrogates written as three bytes read as characters (あ here) when
    // the reading chose code page 932 and the window holds one.
    const std::string_view window = rest.substr(0, kDetectionWindow);
    bool surrogate = false;
    for (std::size_t i = 0; i < window.size() && !surrogate; ++i)
        surrogate = SurrogateAt(window, i);
    if (read != TextEncoding::Cp932 || !surrogate) return read;
    std::string masked(rest.substr(0, kDetectionWindow + 3));
    for (std::size_t i = 0; i < masked.size(); ++i)
        if (SurrogateAt(masked, i)) masked.replace(i, 3, "\xE3\x81\x82");
    return Read(masked, complete && masked.size() == rest.size()) == TextEncoding::Utf8
               ? TextEncoding::Utf8
               : read;
}

// Encodings not read: a UTF-32 byte order mark, or an escape to kanji in the
// ASCII before the first other byte.
std::optional<std::string> Unread(std::string_view bytes) {
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return "UTF-32LE";
    if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return "UTF-32BE";
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
        bytes.starts_with("\xFE\xFF"))
        return std::nullopt;
    for (std::size_t i = 0; i < bytes.size() && At(bytes, i) < 0x80; ++i)
        for (std::string_view escape : {"\x1B$@", "\x1B$B", "\x1B$(D"})
            if (bytes.substr(i).starts_with(escape)) return "ISO-2022-JP";
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte: how much ASCII goes first (a megabyte or more now and
    // then, so the window starts far in).
    const std::size_t ascii =
        data[0] < 0xF0 ? data[0] : (static_cast<std::size_t>(data[0] - 0xEF) << 19);
    std::string bytes(ascii, 'a');
    bytes.append(Bytes(data + 1, size - 1));
    FUZZ_CHECK(DetectEncoding(bytes) == Rule(bytes, true));
    FUZZ_CHECK(DetectEncodingOfStart(bytes) == Rule(bytes, false));
    const std::string_view rest = Bytes(data + 1, size - 1);
    FUZZ_CHECK(DetectEncoding(rest) == Rule(rest, true));
    const auto unread = FindUnreadEncoding(rest);
    const auto expected = Unread(rest);
    FUZZ_CHECK(unread.has_value() == expected.has_value());
    if (unread) FUZZ_CHECK(std::string(unread->name) == *expected);
    return 0;
}
