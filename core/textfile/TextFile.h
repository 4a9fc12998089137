// A text file read for editing and written back: the text as the box holds
// it, and enough of the file to write every line that is as it was read with
// the very bytes it was read from.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/codecs/Cp932Choices.h"
#include "core/codecs/TextEncoding.h"
#include "core/textfile/LineEnds.h"

namespace sorivant {

// The file as it was read.
struct TextFileOrigin {
    TextEncoding encoding = TextEncoding::Cp932;
    // Set when encoding the text as read, with the choices and the most used
    // line end, gives the file's bytes again: then bytes is not kept.
    bool plain = false;
    std::string bytes;     // whole, byte order mark included; empty when plain
    Cp932Choices choices;  // the codes it used among code page 932's duplicates
};

// How a text is laid down in its file; for a text read from a file, as the
// file had it.
struct TextFileLayout {
    TextEncoding encoding = TextEncoding::Cp932;
    LineEndStyle lineEnds = LineEndStyle::CrLf;  // for lines that bring none of their own
    bool finalLineEnd = true;

    friend bool operator==(const TextFileLayout&, const TextFileLayout&) = default;
};

struct OpenedText {
    std::u16string text;  // "\n" line ends, the final one taken off
    TextFileLayout layout;
    DecodeProblems problems;  // byte offsets of what is not text in the encoding
    std::shared_ptr<const TextFileOrigin> origin;
};

// Detects the encoding (DetectEncoding, the rule every front end uses) and
// decodes the file line by line (FileLineReader). Refusing what
// FindUnreadEncoding finds is the caller's part.
// The bytes are kept only for a file that encoding its text back would not
// give (mixed line ends, undecodable bytes, two codes for one character).
OpenedText OpenTextFile(std::string bytes);

struct SavedText {
    std::string bytes;
    std::size_t unmappable = 0;  // characters the encoding cannot hold
    // The lines that lose them, for naming them; of a text that came in
    // pieces, each piece's part of those lines.
    std::u16string linesLosing;
};

// True when saving in layout writes the lines left alone with origin's own
// bytes: the origin is in the layout's encoding and its text alone would not
// give its bytes.
bool MatchesLinesOf(const TextFileOrigin* origin, const TextFileLayout& layout);

// The bytes for text. With an origin in the layout's encoding, every line
// that is as it was read (matched from the start and from the end) is written
// with its own bytes, line end included; the other lines are encoded with the
// file's own duplicate codes, and where the number of lines between the
// matched ones is unchanged each keeps the line end of the line it replaces;
// any other line end is layout.lineEnds. The text as it was read gives
// origin's bytes exactly. Without lines to match, the text is simply
// encoded (TextFileWriter).
SavedText SaveTextFile(std::u16string_view text, const TextFileLayout& layout,
                       const TextFileOrigin* origin);

}  // namespace sorivant
