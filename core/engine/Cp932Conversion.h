// The conversion of code page 932 bytes into code page 932 bytes, scanned as
// they lie: the same replacements at the same places as the conversion of
// the decoded text, with every byte left alone copied as it came (so a
// character keeps whichever of its codes the input used).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/dictionary/Cp932PrefixIndex.h"

namespace sorivant {

struct Cp932Scan {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Where the scan stopped: until, past it when a replacement that starts
    // before until ends later, or at badByte.
    std::size_t stopped = 0;
    // The first byte before until that is not code page 932 text (a lead byte
    // at the very end included), or kNone. Everything before it is converted
    // as if the text ended there.
    std::size_t badByte = kNone;
    // Characters of the dialect texts written that the code page cannot hold.
    std::size_t unmappable = 0;
};

// Converts the characters of bytes that start before until onto the end of
// out; bytes start on a character boundary, and the rest of them is only
// looked at. index must be Usable().
Cp932Scan ConvertCp932Until(const Cp932PrefixIndex& index, std::string_view bytes,
                            std::size_t until, std::string& out);

// Where the first byte of bytes that is not code page 932 text is (a lead
// byte at the very end included), read as ConvertCp932Until reads; kNone when
// every byte is.
std::size_t FirstUndecodableCp932(std::string_view bytes);

}  // namespace sorivant
