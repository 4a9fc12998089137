// The codes that read as a character in code page 932. Most characters have
// one; some have two or three (NEC row 13, the IBM extensions and their
// NEC-selected copies), and every one of them reads back as that character.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "core/codecs/Cp932Tables.h"

namespace sorivant::cp932 {

// A code is a byte, or lead << 8 | trail.
struct CodesOfChar {
    static constexpr int kMost = 4;
    std::array<std::uint16_t, kMost> codes{};
    int count = 0;  // 0: the code page cannot hold the character
};

// Windows' own code first, then the others in code order. U+0000 is byte 0.
CodesOfChar CodesOf(char16_t c);

// True when more than one code reads as c; the set of such characters.
bool HasSeveralCodes(char16_t c);
const std::bitset<0x10000>& CharsWithSeveralCodes();

// One bit per double-byte code, at LeadIndex(lead) * kTrailCount + trail -
// 0x40: set when the character it reads as has other codes too.
using SharedCodeBits = std::array<std::uint64_t, (kLeadCount * kTrailCount + 63) / 64>;
const SharedCodeBits& SharedCodes();
inline bool IsSharedCode(const SharedCodeBits& bits, int slot) {
    return (bits[static_cast<unsigned>(slot) >> 6] >> (slot & 63)) & 1;
}

}  // namespace sorivant::cp932
