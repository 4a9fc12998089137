// The line ends a text file may use. The text box holds "\n" alone; a file
// keeps its own, line by line.
#pragma once

#include <string_view>

namespace sorivant {

enum class LineEndStyle : unsigned char {
    CrLf,
    Lf,
    Cr,
    // CR CR LF, which a CR LF translation applied twice leaves: one line end.
    CrCrLf,
};

std::u16string_view LineEndChars(LineEndStyle style);

}  // namespace sorivant
