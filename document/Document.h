// One document as a file holds it: enough to write it back byte for byte.
#pragma once

#include <QString>

#include "core/codecs/TextEncoding.h"
#include "document/LineEnds.h"

namespace sorivant {

// How the text is laid down in its file.
struct DocumentFormat {
    TextEncoding encoding = TextEncoding::Cp932;
    LineEndStyle lineEnds = LineEndStyle::CrLf;
    bool finalLineEnd = true;

    friend bool operator==(const DocumentFormat&, const DocumentFormat&) = default;
};

// A new text: code page 932, CR LF, ending with CR LF.
inline constexpr DocumentFormat kNewTextFormat{};

struct Document {
    QString text;  // as the text box holds it: "\n" line ends, the final one taken off
    DocumentFormat format;
    QString path;  // the file it came from or went to; empty for a new text
};

}  // namespace sorivant
