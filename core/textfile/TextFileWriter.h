// A text saved as its file (SaveTextFile) when it comes in pieces, as it is
// read out of a text box a paragraph at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/textfile/TextFile.h"

namespace sorivant {

// The most bytes a text of this many code units takes, line ends included
// (CR CR LF for "\n"): three a unit in code page 932 or UTF-8, six in
// UTF-16. Pages reserved and never written cost no memory.
std::size_t BytesAtMost(std::size_t units, TextEncoding encoding);

// Encodes text onto out.bytes, and onto out.linesLosing when the encoding
// cannot hold all of it.
void AppendEncodedLine(std::u16string_view text, TextEncoding encoding, const Cp932Choices* choices,
                       SavedText& out);

class TextFileWriter {
  public:
    // unitsAtMost bounds the text's length, so the bytes are allocated once.
    // origin, when given, must outlive the writer.
    TextFileWriter(const TextFileLayout& layout, const TextFileOrigin* origin,
                   std::size_t unitsAtMost);

    // The text is the pieces one after the other; a piece may end inside a
    // line or between the two halves of a surrogate pair.
    void Append(std::u16string_view piece);

    // The same as SaveTextFile of the whole text. Without lines to match
    // against the origin's bytes, every piece was encoded as it came and the
    // text was never held whole; otherwise the pieces were gathered for it.
    SavedText Finish() &&;

  private:
    void AppendLines(std::u16string_view text);

    TextFileLayout layout_;
    const TextFileOrigin* origin_;  // only in the layout's encoding
    const Cp932Choices* choices_;   // the origin's, for the lines encoded
    bool matchesLines_;
    std::u16string gathered_;
    std::string lineEnd_;
    char16_t heldHigh_ = 0;  // a piece's last unit, which may pair with the next piece's first
    SavedText out_;
};

}  // namespace sorivant
