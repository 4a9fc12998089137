// One conversion: a file or standard input to standard output as it goes, or
// to a file replaced whole once everything converted. Reports what happened
// as facts; the front end words them.
#pragma once

#include <filesystem>
#include <optional>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"
#include "core/stream/TextStep.h"
#include "os/StandardStreams.h"

namespace sorivant::lib {

struct ConvertRequest {
    std::optional<std::filesystem::path> input;  // none: standard input
    // none: standard output, written as the conversion goes. A file is
    // written through the safe replace as the conversion goes (ReplacingFile)
    // and takes the old one's place only once the whole input converted, so
    // it may be the input itself; on any failure it is left as it was. A new
    // file gets no permission the input lacks. A device or a FIFO is written
    // into as it goes.
    std::optional<std::filesystem::path> output;
    std::optional<TextEncoding> encoding;  // none: detected
    TextStep* step = nullptr;              // none: the conversion
    StandardStreams streams;               // which standard streams were closed at start
    bool removeLeftovers = true;           // of killed saves, in the output's folder first
};

struct ConvertOutcome {
    enum class Failure {
        None,
        ReadFailed,   // the input could not be opened or read (error)
        WriteFailed,  // the output could not be written (error)
        Undecodable,  // stream.badByte is not text in stream.encoding
        SameFile,     // standard output is the input file: refused before reading
        ReadOnly,     // the output file is read-only: not overwritten
    };
    Failure failure = Failure::None;
    int error = 0;                        // errno for ReadFailed and WriteFailed
    bool notReplaced = false;             // the output file was left as it was after the failure
    bool attributesLost = false;          // replaced, but owner and mode could not be kept
    std::filesystem::path newTextKeptIn;  // a failed replace left the new text whole here
    StreamResult stream;                  // what the stream found, when it ran
};

// Refuses before reading when standard output is the input file itself, as
// writing would eat what is still to be read.
ConvertOutcome ConvertFile(const Dictionary& dic, const ConvertRequest& request);

}  // namespace sorivant::lib
