// The text box holds "\n" line ends; files hold CR LF.
#pragma once

#include <string>
#include <string_view>

namespace sorivant {

// CR LF, LF and a lone CR each become "\n".
std::u16string ToBoxLineEnds(std::u16string_view fileText);

// Each "\n" becomes CR LF, and a final CR LF ends the text.
std::u16string ToFileLineEnds(std::u16string_view boxText);

}  // namespace sorivant
