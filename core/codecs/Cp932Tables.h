// Raw decoding tables of code page 932; Cp932.cpp builds everything else on them.
#pragma once

#include <cstdint>

namespace sorivant::cp932 {

// Lead bytes 0x81-0x9F and 0xE0-0xFC, trail bytes 0x40-0xFC.
inline constexpr int kLeadCount = 60;
inline constexpr int kTrailCount = 0xFC - 0x40 + 1;

inline constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline constexpr bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
inline constexpr int LeadIndex(unsigned char lead) {
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
}

// 0 marks "no character" (byte 0x00 itself maps to U+0000 and is special-cased).
extern const char16_t kSingle[256];
extern const char16_t kDouble[kLeadCount * kTrailCount];

// Built from the two above by Cp932.cpp: the code Windows writes for each
// UTF-16 unit (a byte, or lead << 8 | trail), kUnmapped where it has none.
inline constexpr std::uint16_t kUnmapped = 0xFFFF;  // 0xFF is no lead byte
const std::uint16_t* EncodeTable();

}  // namespace sorivant::cp932
