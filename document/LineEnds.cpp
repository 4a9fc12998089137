#include "document/LineEnds.h"

#include <algorithm>

namespace sorivant {

std::u16string ToBoxLineEnds(std::u16string_view fileText) {
    std::u16string out;
    out.reserve(fileText.size());
    for (std::size_t i = 0; i < fileText.size(); ++i) {
        const char16_t c = fileText[i];
        if (c == u'\r') {
            out.push_back(u'\n');
            if (i + 1 < fileText.size() && fileText[i + 1] == u'\n') ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::u16string ToFileLineEnds(std::u16string_view boxText) {
    const auto lines = static_cast<std::size_t>(std::count(boxText.begin(), boxText.end(), u'\n'));
    std::u16string out;
    out.reserve(boxText.size() + lines + 2);
    for (const char16_t c : boxText) {
        if (c == u'\n') out.push_back(u'\r');
        out.push_back(c);
    }
    out += u"\r\n";
    return out;
}

}  // namespace sorivant
