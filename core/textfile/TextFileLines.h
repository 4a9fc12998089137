// A text file's lines as byte ranges, cut at its line ends before anything is
// decoded, so each line can be decoded, compared and copied on its own.
#pragma once

#include <cstddef>
#include <string_view>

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

// A file's lines one at a time, from its first, so no list of them is kept:
// a file of short lines has millions. body is the file after its byte order
// mark. CR LF, LF, a lone CR and CR CR LF each end a line (in UTF-16, as
// whole units). A line end at the very end ends the last line: no empty line
// follows it. An empty body is one empty line. The lines cover body end to
// end.
class FileLineReader {
  public:
    FileLineReader(std::string_view body, TextEncoding encoding);
    // The next line; false after the last.
    bool Next(FileLine& line);
    // Once Next has returned false: the line end used most, the first met on
    // a tie, CR LF when there is none; and whether the body ends with one.
    LineEndStyle MostUsed() const;
    bool FinalLineEnd() const { return finalLineEnd_; }

  private:
    const unsigned char* p_;
    std::size_t size_;
    std::size_t width_;
    bool bigEndian_;
    std::size_t i_ = 0;      // the next code unit
    std::size_t begin_ = 0;  // the next line's first byte
    bool ended_ = false;
    bool finalLineEnd_ = false;
    std::size_t seen_[4] = {};  // line ends of each style
    int first_ = -1;            // the style met first

    unsigned At(std::size_t i) const;
};

}  // namespace sorivant
