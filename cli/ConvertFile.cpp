/*
 * Carries out one conversion: opens the input, refuses closed streams and an output that is its
 * own input, then chooses a step and a sink and lets TransformStream run them. The stream's result
 * becomes an exit status, a failure text and notes. Standard output is fed directly, whereas text
 * for a file gathers in memory and reaches SafeReplaceFile only after the stream ended with Ok.
 */
#include "cli/ConvertFile.h"

#include <cerrno>

#include "cli/Explain.h"
#include "cli/Messages.h"
#include "cli/Platform.h"
#include "core/platform/DisplayPath.h"
#include "core/platform/SafeReplace.h"

namespace sorivant::cli {
namespace {

const char* const kStandardInput = "標準入力";
const char* const kStandardOutput = "標準出力";

// Builds a fresh outcome, so notes and stream results gathered before the failure are not carried
// over.
ConvertOutcome Failed(std::string failure) {
    ConvertOutcome outcome;
    outcome.status = kInputOutput;
    outcome.failure = std::move(failure);
    return outcome;
}

// The input is the regular file standard output writes to: `f > f` (already
// emptied by the shell) or `f >> f` (which would read its own output).
bool OutputIsInput(std::FILE* input) {
    const auto in = IdentityOf(input);
    const auto out = IdentityOf(stdout);
    // A stream without an identity counts as different. The test for a regular file lets a
    // terminal serve as both ends, though its two identities may be equal.
    return in && out && out->regular && *in == *out;
}

}  // namespace

ConvertOutcome ConvertFile(const Dictionary& dic, const ConvertRequest& request) {
    const std::string inName = request.input ? DisplayPath(*request.input) : kStandardInput;
    const std::string outName = request.output ? DisplayPath(*request.output) : kStandardOutput;
    if (!request.output && request.streams.outputClosed)
        return Failed(WriteFailure(kStandardOutput, EBADF));
    // Stays null for standard input, so the closer never runs on stdin.
    FilePtr file;
    if (request.input) {
        int error = 0;
        file = OpenInput(*request.input, &error);
        if (!file) return Failed(ReadFailure(inName, error));
    } else if (request.streams.inputClosed) {
        return Failed(ReadFailure(inName, EBADF));
    }
    std::FILE* const input = file ? file.get() : stdin;
    if (!request.output && OutputIsInput(input)) return Failed(SameFileRefused(inName));

    FileSource in(input);
    FileSink toStandardOutput(stdout);
    StringSink toFile;
    // The two sinks are sibling types, so one side is cast to the base to give the conditional a
    // common type. The step below is chosen the same way.
    ByteSink& out = request.output ? static_cast<ByteSink&>(toFile) : toStandardOutput;
    ExplainStep explain(dic, request.rows);
    ConvertStep convert(dic);
    TextStep& step = request.explain ? static_cast<TextStep&>(explain) : convert;
    ConvertOutcome outcome;
    outcome.stream = TransformStream(dic, step, in, out, request.encoding);
    const StreamResult& r = outcome.stream;
    switch (r.status) {
        case StreamResult::Status::Ok:
            break;
        case StreamResult::Status::ReadFailed:
            return Failed(ReadFailure(inName, r.error));
        case StreamResult::Status::WriteFailed:
            return Failed(WriteFailure(outName, r.error));
        case StreamResult::Status::Undecodable:
            outcome.status = kInputOutput;
            outcome.failure = UndecodableInput(inName, r.badByte, r.encoding);
            // Only a file output can be promised to be untouched; standard output may already hold
            // the text before the bad byte.
            if (request.output) outcome.notes.push_back(NotReplaced(outName));
            return outcome;
    }
    // Characters that could not be encoded are a note, not a failure: the status stays 0 and the
    // output is still written.
    if (r.unmappable > 0) outcome.notes.push_back(UnmappableNote(r.encoding, r.unmappable));
    if (request.output) {
        // The input may be the very file about to be replaced, and Windows can refuse to replace a
        // file that is still open, so it is closed first.
        file.reset();
        const ReplaceResult written = SafeReplaceFile(*request.output, toFile.bytes);
        if (written.readOnly) return Failed(ReadOnlyRefused(outName));
        if (written.error != 0) {
            ConvertOutcome failed = Failed(WriteFailure(outName, written.error));
            if (!written.newTextKeptIn.empty())
                failed.notes.push_back(NewTextKept(DisplayPath(written.newTextKeptIn)));
            return failed;
        }
        if (written.attributesLost) outcome.notes.push_back(AttributesLost(outName));
    }
    return outcome;
}

}  // namespace sorivant::cli
