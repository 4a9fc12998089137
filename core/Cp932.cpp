#include "core/Cp932.h"

#include <array>
#include <cstdint>

#include "core/Cp932Tables.h"

namespace sorivant {
namespace {

using cp932::IsLeadByte;
using cp932::IsTrailByte;
using cp932::kDouble;
using cp932::kSingle;
using cp932::kTrailCount;
using cp932::LeadIndex;

constexpr std::uint16_t kUnmapped = 0xFFFF;  // never a valid code: 0xFF is not a lead byte

// Where several byte sequences decode to one character, Windows encodes it to
// the first of: the single byte, JIS X 0208 rows, NEC row 13, IBM rows
// 0xFA-0xFC, NEC-selected IBM rows 0xED-0xEE. Filling in that order and
// keeping the first code reproduces its choice.
std::array<std::uint16_t, 0x10000> BuildEncodeTable() {
    std::array<std::uint16_t, 0x10000> table;
    table.fill(kUnmapped);
    auto claim = [&](char16_t ch, std::uint16_t code) {
        if (ch != 0 && table[ch] == kUnmapped) table[ch] = code;
    };
    table[0] = 0;
    for (int b = 1; b < 256; ++b) claim(kSingle[b], static_cast<std::uint16_t>(b));

    auto fillLeads = [&](int first, int last) {
        for (int lead = first; lead <= last; ++lead) {
            const char16_t* row =
                &kDouble[LeadIndex(static_cast<unsigned char>(lead)) * kTrailCount];
            for (int t = 0; t < kTrailCount; ++t)
                claim(row[t], static_cast<std::uint16_t>(lead << 8 | (0x40 + t)));
        }
    };
    fillLeads(0x81, 0x86);
    fillLeads(0x88, 0x9F);
    fillLeads(0xE0, 0xEA);
    fillLeads(0xF0, 0xF9);  // user-defined area, no duplicates
    fillLeads(0x87, 0x87);
    fillLeads(0xFA, 0xFC);
    fillLeads(0xED, 0xEE);
    return table;
}

const std::array<std::uint16_t, 0x10000>& EncodeTable() {
    static const auto table = BuildEncodeTable();
    return table;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string DecodeCp932(std::string_view bytes, DecodeProblems* problems) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    auto bad = [&](std::size_t at) {
        out.push_back(kReplacementChar);
        if (problems) problems->offsets.push_back(at);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
        } else if (!IsLeadByte(b)) {
            if (kSingle[b] != 0)
                out.push_back(kSingle[b]);
            else
                bad(i);
        } else if (i + 1 < n && IsTrailByte(p[i + 1])) {
            const char16_t ch = kDouble[LeadIndex(b) * kTrailCount + (p[i + 1] - 0x40)];
            if (ch != 0)
                out.push_back(ch);
            else
                bad(i);
            ++i;  // an unassigned pair is still one unit
        } else {
            // A lead byte without a usable trail: the next byte is read on its own,
            // so a line end right after a broken character survives.
            bad(i);
        }
    }
    return out;
}

std::string EncodeCp932(std::u16string_view text, std::size_t* unmappable) {
    const auto& table = EncodeTable();
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t missing = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const std::uint16_t code = table[c];
        if (code == kUnmapped) {
            // A surrogate pair is one character and becomes one "?".
            if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
            out.push_back('?');
            ++missing;
        } else if (code > 0xFF) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            out.push_back(static_cast<char>(code));
        }
    }
    if (unmappable) *unmappable = missing;
    return out;
}

bool IsDoubleByteChar(char16_t c) {
    const std::uint16_t code = EncodeTable()[c];
    return code != kUnmapped && code > 0xFF;
}

}  // namespace sorivant
