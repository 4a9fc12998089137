// The code page 932 codec against the system's own converter (glibc iconv
// "CP932"), read into tables when the target starts: decoding, with the
// offsets of bad bytes, and encoding, with the count of characters lost.
// glibc differs from Windows, which the codec follows, only where the
// platform notes measured it; those few codes are set to Windows' values.
// A decode and encode with the file's choices gives back the bytes.
#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/codecs/Cp932.h"
#include "core/codecs/Cp932Choices.h"
#include "fuzz/FuzzSupport.h"

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

constexpr std::uint16_t kNone = 0xFFFF;

struct Tables {
    std::array<char16_t, 256> single{};                         // 0: no character
    std::vector<char16_t> pair = std::vector<char16_t>(65536);  // lead << 8 | trail; 0: none
    std::vector<std::uint16_t> code = std::vector<std::uint16_t>(65536, kNone);
};

// One conversion through iconv; false when it refuses the input.
bool Convert(iconv_t cd, std::string in, std::string& out) {
    out.assign(8, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && il == 0;
    out.resize(out.size() - ol);
    return ok;
}

char16_t OneUnit(const std::string& utf16le) {
    if (utf16le.size() != 2) return 0;
    return static_cast<char16_t>(static_cast<unsigned char>(utf16le[0]) |
                                 static_cast<unsigned char>(utf16le[1]) << 8);
}

Tables BuildTables() {
    Tables t;
    const iconv_t decode = iconv_open("UTF-16LE", "CP932");
    const iconv_t encode = iconv_open("CP932", "UTF-16LE");
    FUZZ_CHECK(decode != reinterpret_cast<iconv_t>(-1) && encode != reinterpret_cast<iconv_t>(-1));
    std::string out;
    for (int b = 0; b < 256; ++b)
        if (Convert(decode, std::string(1, static_cast<char>(b)), out)) t.single[b] = OneUnit(out);
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (Convert(decode, {static_cast<char>(lead), static_cast<char>(trail)}, out))
                t.pair[lead << 8 | trail] = OneUnit(out);
    for (int c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string in{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        if (!Convert(encode, in, out)) continue;
        if (out.size() == 1) t.code[c] = static_cast<unsigned char>(out[0]);
        if (out.size() == 2)
            t.code[c] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                   static_cast<unsigned char>(out[1]));
    }
    iconv_close(decode);
    iconv_close(encode);
    // Where Windows and glibc part (measured): Windows decodes 0x80 and 0xA0
    // to U+0080 and U+F8F0 and encodes them back (0xFD-0xFF are bad bytes
    // in both here) ...
    t.single[0x80] = 0x0080;
    t.code[0x0080] = 0x80;
    t.single[0xA0] = 0xF8F0;
    t.code[0xF8F0] = 0xA0;
    // ... maps the user-defined rows 0xF0-0xF9 to private use U+E000-U+E757,
    // which glibc leaves out ...
    char16_t pua = 0xE000;
    for (int lead = 0xF0; lead <= 0xF9; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            t.pair[lead << 8 | trail] = pua;
            t.code[pua++] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
    // ... and has none of glibc's one-way encodings.
    for (char16_t c : {u'\u2014', u'\u2016', u'\u203E', u'\u2212', u'\u301C', u'\u00A2', u'\u00A3',
                       u'\u00A5', u'\u00AC'})
        t.code[c] = kNone;
    return t;
}

const Tables& Reference() {
    static const Tables tables = BuildTables();
    return tables;
}

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A lead byte takes the next byte whenever that is a trail byte, whether or
// not the pair is assigned; a bad pair is one bad character.
std::u16string ReferenceDecode(std::string_view bytes, std::vector<std::size_t>& bad) {
    const Tables& t = Reference();
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0) {
            out += u'\0';
            ++i;
        } else if (!IsLead(b)) {
            if (t.single[b] != 0) {
                out += t.single[b];
            } else {
                out += kReplacementChar;
                bad.push_back(i);
            }
            ++i;
        } else if (i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x40 &&
                   static_cast<unsigned char>(bytes[i + 1]) <= 0xFC &&
                   static_cast<unsigned char>(bytes[i + 1]) != 0x7F) {
            const char16_t c = t.pair[b << 8 | static_cast<unsigned char>(bytes[i + 1])];
            out += c != 0 ? c : kReplacementChar;
            if (c == 0) bad.push_back(i);
            i += 2;
        } else {
            out += kReplacementChar;
            bad.push_back(i);
            ++i;
        }
    }
    return out;
}

std::string ReferenceEncode(std::u16string_view text, std::size_t& lost) {
    const Tables& t = Reference();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const std::uint16_t code = c == 0 ? 0 : t.code[c];
        if (code == kNone) {
            i += CharLength(text, i) - 1;  // a pair is one character, one "?"
            out += '?';
            ++lost;
        } else if (code > 0xFF) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += static_cast<char>(code);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Reference();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Bytes(data, size);

    std::vector<std::size_t> bad;
    const std::u16string expected = ReferenceDecode(bytes, bad);
    DecodeProblems problems;
    const std::u16string text = DecodeCp932(bytes, &problems);
    if (text != expected) {
        std::size_t i = 0;
        while (i < text.size() && i < expected.size() && text[i] == expected[i]) ++i;
        std::fprintf(stderr, "unit %zu: codec U+%04X, iconv U+%04X\n", i,
                     i < text.size() ? unsigned{text[i]} : 0u,
                     i < expected.size() ? unsigned{expected[i]} : 0u);
    }
    FUZZ_CHECK(text == expected);
    FUZZ_CHECK(problems.offsets == bad);

    // The same bytes as UTF-16 units, any of them, surrogates included.
    const std::u16string units = Utf16Units(bytes);
    std::size_t lost = 0, referenceLost = 0;
    FUZZ_CHECK(EncodeCp932(units, &lost) == ReferenceEncode(units, referenceLost));
    FUZZ_CHECK(lost == referenceLost);

    // With the file's choices, a clean text whose every character has one
    // code in it comes back byte for byte.
    if (problems.empty()) {
        Cp932Choices choices;
        choices.Learn(bytes);
        std::string again;
        EncodeCp932Append(text, again, nullptr, &choices);
        std::vector<std::uint16_t> codeOf(65536, kNone);
        bool oneCodeEach = true;
        for (std::size_t i = 0, k = 0; i < bytes.size(); ++k) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const std::size_t n = IsLead(b) ? 2 : 1;
            const std::uint16_t code =
                n == 2
                    ? static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(bytes[i + 1]))
                    : b;
            std::uint16_t& seen = codeOf[text[k]];
            if (seen != kNone && seen != code) oneCodeEach = false;
            seen = code;
            i += n;
        }
        if (oneCodeEach) FUZZ_CHECK(again == bytes);
    }
    return 0;
}
