// One conversion of sorivant-convert: a file or standard input to standard
// output as it goes, or to a file replaced whole once everything converted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/RowMap.h"
#include "cli/StandardStreams.h"
#include "cli/StreamConvert.h"
#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant::cli {

struct ConvertRequest {
    std::optional<std::filesystem::path> input;  // none: standard input
    // none: standard output, written as the conversion goes. A file is
    // replaced through SafeReplaceFile only once the whole input converted,
    // so it may be the input itself; on any failure it is left as it was.
    std::optional<std::filesystem::path> output;
    std::optional<TextEncoding> encoding;  // none: detected
    bool explain = false;
    const RowMap* rows = nullptr;  // --explain names each row's source line from it
    StandardStreams streams;       // which standard streams were closed at start
};

struct ConvertOutcome {
    int status = 0;                  // the exit status it calls for (Messages.h)
    std::string failure;             // why it failed; empty when it did not
    std::vector<std::string> notes;  // what to say even so, in order
    StreamResult stream;             // what the stream found, when it ran
};

// Refuses before reading when standard output is the input file itself
// (input and output identities equal), as writing would eat what is still
// to be read.
ConvertOutcome ConvertFile(const Dictionary& dic, const ConvertRequest& request);

}  // namespace sorivant::cli
