// Which of code page 932's duplicate codes a file used. Some characters have
// two or three codes (NEC row 13, the IBM extensions and their NEC-selected
// copies: ≒ is 81E0 or 8790, 纊 is FA5C or ED40) and Windows writes only one
// of them; a text read from a file and written back keeps the file's own.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string_view>

namespace sorivant {

class Cp932Choices {
  public:
    // Notes the code bytes use for each character that has several; the first
    // code met for a character holds. bytes start on a character boundary; a
    // lead byte cut off at the end is passed over.
    void Learn(std::string_view bytes);
    // Learn for one character c read from code (lead << 8 | trail), which
    // may be one of several that read as c; the decoder notes as it reads.
    void Note(char16_t c, std::uint16_t code) {
        if (decided_[c]) return;
        decided_[c] = true;
        if (Codes()[c] != code) Choose(c, code);
    }

    // The code written for c: a byte, or lead << 8 | trail; the file's choice
    // where it made one, else Windows' own. 0xFFFF for none.
    std::uint16_t CodeFor(char16_t c) const { return Codes()[c]; }
    // True when every character met so far has the code Windows writes.
    bool SameAsWindows() const { return !codes_; }

    // The code of every UTF-16 unit, as CodeFor gives it.
    const std::uint16_t* Codes() const;

  private:
    void Choose(char16_t c, std::uint16_t code);

    std::bitset<0x10000> decided_;
    // Copied from Windows' table when the first choice differs from it; shared
    // between copies until one of them learns something new.
    std::shared_ptr<std::uint16_t[]> codes_;
};

// Where a text came from and how it goes back: the character codes a code
// page 932 file used, learnt while decoding it.
//   Cp932Choices choices;
//   DecodeTextAppend(bytes, TextEncoding::Cp932, text, &problems, 0, &choices);
//   EncodeTextAppend(text, TextEncoding::Cp932, out, &lost, &choices);

}  // namespace sorivant
