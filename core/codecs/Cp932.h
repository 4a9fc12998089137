// Code page 932 (Windows Shift_JIS) text: the one place where bytes meet text.
// Tables follow Windows, not ICU or glibc, so files behave the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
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

class Cp932Choices;

// DecodeCp932 into the end of out, keeping what out holds and reusing its
// capacity. Offsets reported to *problems are offsets in bytes plus
// firstOffset, so a caller decoding a stream block by block can pass the
// block's offset in the stream. With choices, the codes the bytes use among
// a character's duplicates are noted there as they are read (Learn).
void DecodeCp932Append(std::string_view bytes, std::u16string& out,
                       DecodeProblems* problems = nullptr, std::size_t firstOffset = 0,
                       Cp932Choices* choices = nullptr);

// For a stream read block by block: like DecodeCp932Append, except that a lead
// byte at the very end of bytes is left undecoded, as its trail byte may open
// the next block. Returns how many bytes were decoded: bytes.size(), or one
// less. The caller puts the byte left over in front of the next block, and
// decodes the last block of the stream with DecodeCp932Append, where a lone
// lead byte at the end is a problem.
std::size_t DecodeCp932WholeChars(std::string_view bytes, std::u16string& out,
                                  DecodeProblems* problems = nullptr, std::size_t firstOffset = 0,
                                  Cp932Choices* choices = nullptr);

// Characters the code page cannot hold (lone surrogates and pairs included)
// become a single "?" each; their count goes to *unmappable.
std::string EncodeCp932(std::u16string_view text, std::size_t* unmappable = nullptr);

// EncodeCp932 into the end of out, reusing its capacity; the count of
// unmappable characters is added to *unmappable. A surrogate pair split
// between two calls is written as two "?", so cut a text only between
// characters (after a line end, say). With choices, a character the code page
// can write in more than one way gets the code a file used for it.
void EncodeCp932Append(std::u16string_view text, std::string& out,
                       std::size_t* unmappable = nullptr, const Cp932Choices* choices = nullptr);

// One bit per UTF-16 unit: set when the unit takes two bytes in code page 932.
class DoubleByteTable {
  public:
    bool Contains(char16_t c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }

  private:
    friend DoubleByteTable BuildDoubleByteTable();
    std::uint64_t bits_[0x10000 / 64] = {};
};
DoubleByteTable BuildDoubleByteTable();

// Built on first use; a hot loop can hold the reference and call Contains.
inline const DoubleByteTable& DoubleByteChars() {
    static const DoubleByteTable table = BuildDoubleByteTable();
    return table;
}

// True when the character takes two bytes in code page 932. Constant time.
inline bool IsDoubleByteChar(char16_t c) { return DoubleByteChars().Contains(c); }

}  // namespace sorivant
