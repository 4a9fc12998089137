/*
 * Translates between a file's line ends and the lone "\n" of the text box, in one pass each way.
 * Reading keeps two facts beside the text, the prevailing style and whether a final line end was
 * taken off, and writing needs both to rebuild the file. Only one style is kept, so a file with
 * mixed line ends is written back with a single one.
 */
#include "document/LineEnds.h"

#include <algorithm>
#include <array>

namespace sorivant {

std::u16string_view LineEndChars(LineEndStyle style) {
    switch (style) {
        case LineEndStyle::CrLf:
            return u"\r\n";
        case LineEndStyle::Lf:
            return u"\n";
        case LineEndStyle::Cr:
            return u"\r";
    }
    return u"\r\n";
}

BoxText ToBoxLineEnds(std::u16string_view fileText) {
    BoxText out;
    out.text.reserve(fileText.size());
    std::array<std::size_t, 3> seen{};  // CR LF, LF, CR
    int first = -1;
    const auto count = [&](LineEndStyle style) {
        const auto i = static_cast<std::size_t>(style);
        if (first < 0) first = static_cast<int>(i);
        ++seen[i];
    };
    for (std::size_t i = 0; i < fileText.size(); ++i) {
        const char16_t c = fileText[i];
        if (c == u'\r') {
            out.text.push_back(u'\n');
            // The LF of a pair is consumed here, or it would count as a second line end: "a\r\nb"
            // gives "a\nb".
            if (i + 1 < fileText.size() && fileText[i + 1] == u'\n') {
                ++i;
                count(LineEndStyle::CrLf);
            } else {
                count(LineEndStyle::Cr);
            }
        } else {
            if (c == u'\n') count(LineEndStyle::Lf);
            out.text.push_back(c);
        }
    }
    if (first >= 0) {
        // Only a strictly greater count displaces the first style met: one LF, then one CR LF,
        // stays LF.
        auto best = static_cast<std::size_t>(first);
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i] > seen[best]) best = i;
        out.style = static_cast<LineEndStyle>(best);
    }
    // Just one is taken off: "a\n\n" leaves "a\n" in the box.
    if (!out.text.empty() && out.text.back() == u'\n') {
        out.text.pop_back();
        out.finalLineEnd = true;
    }
    return out;
}

std::u16string ToFileLineEnds(std::u16string_view boxText, LineEndStyle style, bool finalLineEnd) {
    const std::u16string_view end = LineEndChars(style);
    const auto lines = static_cast<std::size_t>(std::count(boxText.begin(), boxText.end(), u'\n'));
    std::u16string out;
    // Each "\n" is already counted once in the size: "a\nb" as CR LF with a final line end
    // reserves 3 + 1 + 2 = 6.
    out.reserve(boxText.size() + lines * (end.size() - 1) + end.size());
    for (const char16_t c : boxText) {
        if (c == u'\n')
            out += end;
        else
            out.push_back(c);
    }
    if (finalLineEnd) out += end;
    return out;
}

}  // namespace sorivant
