// Code page 932 (Windows Shift_JIS) text: the one place where bytes meet text.
// Tables follow Windows, not ICU or glibc, so files behave the same everywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorivant {

// Shown in place of bytes that are not code page 932 text.
inline constexpr char16_t kReplacementChar = u'\uFFFD';

// Byte offsets of every undecodable sequence met while decoding.
struct DecodeProblems {
    std::vector<std::size_t> offsets;
    bool empty() const { return offsets.empty(); }
};

// Never reads past the end; invalid bytes (a lone lead byte, 0xFD-0xFF, a bad
// trail byte, an unassigned pair) become kReplacementChar and are reported.
std::u16string DecodeCp932(std::string_view bytes, DecodeProblems* problems = nullptr);

// Characters the code page cannot hold (lone surrogates and pairs included)
// become a single "?" each; their count goes to *unmappable.
std::string EncodeCp932(std::u16string_view text, std::size_t* unmappable = nullptr);

// True when the character takes two bytes in code page 932. Constant time.
bool IsDoubleByteChar(char16_t c);

}  // namespace sorivant
