// One document as a file holds it: enough to write it back byte for byte.
#pragma once

#include <QString>
#include <memory>

#include "core/textfile/TextFile.h"

namespace sorivant {

// How the text is laid down in its file, and the file as it was read (none
// for a new text), so that lines the user left alone keep their bytes.
struct DocumentFormat : TextFileLayout {
    std::shared_ptr<const TextFileOrigin> origin;

    friend bool operator==(const DocumentFormat&, const DocumentFormat&) = default;
};

// A new text: code page 932, CR LF, ending with CR LF.
inline const DocumentFormat kNewTextFormat{};

struct Document {
    QString text;  // as the text box holds it: "\n" line ends, the final one taken off
    DocumentFormat format;
    QString path;  // the file it came from or went to; empty for a new text
};

}  // namespace sorivant
