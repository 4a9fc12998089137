#include "core/codecs/Cp932.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/codecs/AsciiRun.h"
#include "core/codecs/Cp932Choices.h"
#include "core/codecs/Cp932Codes.h"
#include "core/codecs/Cp932Tables.h"
#include "core/codecs/Utf16.h"

namespace sorivant {
namespace {

using cp932::IsLeadByte;
using cp932::IsTrailByte;
using cp932::kDouble;
using cp932::kSingle;
using cp932::kTrailCount;
using cp932::LeadIndex;

using cp932::kUnmapped;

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

// Start of each lead byte's row in kDouble, or -1 for a byte that is no lead.
constexpr std::array<std::int16_t, 256> kRowStart = [] {
    std::array<std::int16_t, 256> rows{};
    for (int b = 0; b < 256; ++b)
        rows[b] =
            IsLeadByte(static_cast<unsigned char>(b))
                ? static_cast<std::int16_t>(LeadIndex(static_cast<unsigned char>(b)) * kTrailCount)
                : std::int16_t{-1};
    return rows;
}();

// Decodes n bytes at p to dst, which has room for n units (no byte yields
// more than one). With keepLastLead, a lead byte at the very end is left
// undecoded. Returns the bytes decoded; *written gets the units written.
// Learning, the codes read among duplicates go to *choices as they are read.
template <bool Learning>
std::size_t DecodeInto(const unsigned char* p, std::size_t n, char16_t* dst, std::size_t* written,
                       DecodeProblems* problems, std::size_t firstOffset, bool keepLastLead,
                       Cp932Choices* choices) {
    [[maybe_unused]] const cp932::SharedCodeBits& shared = cp932::SharedCodes();
    char16_t* d = dst;
    std::size_t i = 0;
    auto bad = [&](std::size_t at) {
        *d++ = kReplacementChar;
        if (problems) problems->offsets.push_back(firstOffset + at);
    };
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            detail::CopyAsciiRun(p, n, i, d);
            continue;
        }
        const int row = kRowStart[b];
        if (row < 0) {
            if (kSingle[b] != 0)
                *d++ = kSingle[b];
            else
                bad(i);
            ++i;
        } else if (i + 1 < n) {
            const unsigned char t = p[i + 1];
            if (IsTrailByte(t)) {
                const int slot = row + (t - 0x40);
                const char16_t ch = kDouble[slot];
                if (ch != 0)
                    *d++ = ch;
                else
                    bad(i);
                if constexpr (Learning)
                    if (cp932::IsSharedCode(shared, slot))
                        choices->Note(ch, static_cast<std::uint16_t>(b << 8 | t));
                i += 2;  // an unassigned pair is still one unit
            } else {
                // A lead byte without a usable trail: the next byte is read on
                // its own, so a line end right after a broken character survives.
                bad(i);
                ++i;
            }
        } else {
            if (keepLastLead) break;
            bad(i);
            ++i;
        }
    }
    *written = static_cast<std::size_t>(d - dst);
    return i;
}

std::size_t AppendDecoded(std::string_view bytes, std::u16string& out, DecodeProblems* problems,
                          std::size_t firstOffset, bool keepLastLead, Cp932Choices* choices) {
    const std::size_t old = out.size();
    out.resize(old + bytes.size());
    std::size_t written = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t used = choices
                                 ? DecodeInto<true>(p, bytes.size(), out.data() + old, &written,
                                                    problems, firstOffset, keepLastLead, choices)
                                 : DecodeInto<false>(p, bytes.size(), out.data() + old, &written,
                                                     problems, firstOffset, keepLastLead, nullptr);
    out.resize(old + written);
    return used;
}

}  // namespace

const std::uint16_t* cp932::EncodeTable() {
    static const auto table = BuildEncodeTable();
    return table.data();
}

std::u16string DecodeCp932(std::string_view bytes, DecodeProblems* problems) {
    std::u16string out;
    AppendDecoded(bytes, out, problems, 0, false, nullptr);
    return out;
}

void DecodeCp932Append(std::string_view bytes, std::u16string& out, DecodeProblems* problems,
                       std::size_t firstOffset, Cp932Choices* choices) {
    AppendDecoded(bytes, out, problems, firstOffset, false, choices);
}

std::size_t DecodeCp932WholeChars(std::string_view bytes, std::u16string& out,
                                  DecodeProblems* problems, std::size_t firstOffset,
                                  Cp932Choices* choices) {
    return AppendDecoded(bytes, out, problems, firstOffset, true, choices);
}

void EncodeCp932Append(std::u16string_view text, std::string& out, std::size_t* unmappable,
                       const Cp932Choices* choices) {
    const std::uint16_t* table = choices ? choices->Codes() : cp932::EncodeTable();
    const std::size_t old = out.size();
    out.resize(old + 2 * text.size());
    char* d = out.data() + old;
    std::size_t missing = 0;
    const char16_t* s = text.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            *d++ = static_cast<char>(c);
            continue;
        }
        const std::uint16_t code = table[c];
        if (code == kUnmapped) {
            // A surrogate pair is one character and becomes one "?".
            if (IsSurrogatePairAt(text, i)) ++i;
            *d++ = '?';
            ++missing;
        } else if (code > 0xFF) {
            d[0] = static_cast<char>(code >> 8);
            d[1] = static_cast<char>(code & 0xFF);
            d += 2;
        } else {
            *d++ = static_cast<char>(code);
        }
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
    if (unmappable) *unmappable += missing;
}

std::string EncodeCp932(std::u16string_view text, std::size_t* unmappable) {
    std::string out;
    std::size_t missing = 0;
    EncodeCp932Append(text, out, &missing);
    if (unmappable) *unmappable = missing;
    return out;
}

DoubleByteTable BuildDoubleByteTable() {
    const std::uint16_t* table = cp932::EncodeTable();
    DoubleByteTable set;
    for (std::uint32_t c = 0; c < 0x10000; ++c)
        if (table[c] != kUnmapped && table[c] > 0xFF)
            set.bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
    return set;
}

}  // namespace sorivant
