// The text box holds "\n" line ends and no final line end; a file holds one
// line-end style and may or may not end with a line end.
#pragma once

#include <string>
#include <string_view>

namespace sorivant {

enum class LineEndStyle { CrLf, Lf, Cr };

struct BoxText {
    std::u16string text;  // "\n" line ends, the final one taken off
    LineEndStyle style = LineEndStyle::CrLf;
    bool finalLineEnd = false;  // the file ended with a line end
};

// CR LF, LF and a lone CR each become "\n". The style is the one the file
// uses most (the first met on a tie); a file without line ends counts as CR LF.
BoxText ToBoxLineEnds(std::u16string_view fileText);

// Each "\n" becomes the style's line end, and one more ends the text when
// finalLineEnd is set.
std::u16string ToFileLineEnds(std::u16string_view boxText, LineEndStyle style, bool finalLineEnd);

std::u16string_view LineEndChars(LineEndStyle style);

}  // namespace sorivant
