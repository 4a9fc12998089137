// A text file's lines as byte ranges, cut at its line ends before anything is
// decoded, so each line can be decoded, compared and copied on its own.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/codecs/TextEncoding.h"
#include "core/textfile/LineEnds.h"

namespace sorivant {

// One line of the text box and the bytes that hold it: [begin, contentEnd)
// is its text, [contentEnd, end) its line end (empty for a last line
// without one).
struct FileLine {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
    LineEndStyle lineEnd = LineEndStyle::CrLf;  // meaningful when hasLineEnd
    bool hasLineEnd() const { return end > contentEnd; }
};

struct FileLines {
    std::vector<FileLine> lines;                 // at least one; they cover body end to end
    LineEndStyle mostUsed = LineEndStyle::CrLf;  // the first met on a tie; CR LF when none
    bool finalLineEnd = false;                   // the body ends with a line end
};

// body is the file after its byte order mark. CR LF, LF, a lone CR and
// CR CR LF each end a line (in UTF-16, as whole units). A line end at the very
// end ends the last line: no empty line follows it. An empty body is one
// empty line.
FileLines SplitFileLines(std::string_view body, TextEncoding encoding);

}  // namespace sorivant
