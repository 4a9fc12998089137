#include "lib/ConvertFile.h"

#include <cerrno>
#include <string>

#include "lib/StreamPump.h"
#include "os/FileStreams.h"
#include "os/Platform.h"
#include "os/SafeReplace.h"

namespace sorivant::lib {
namespace {

using Failure = ConvertOutcome::Failure;

ConvertOutcome Failed(Failure failure, int error = 0) {
    ConvertOutcome outcome;
    outcome.failure = failure;
    outcome.error = error;
    return outcome;
}

// The input is the regular file standard output writes to: `f > f` (already
// emptied by the shell) or `f >> f` (which would read its own output).
bool OutputIsInput(std::FILE* input) {
    const auto in = IdentityOf(input);
    const auto out = IdentityOf(stdout);
    return in && out && out->regular && *in == *out;
}

}  // namespace

ConvertOutcome ConvertFile(const Dictionary& dic, const ConvertRequest& request) {
    if (!request.output && request.streams.outputClosed) return Failed(Failure::WriteFailed, EBADF);
    FilePtr file;
    if (request.input) {
        int error = 0;
        file = OpenInput(*request.input, &error);
        if (!file) return Failed(Failure::ReadFailed, error);
    } else if (request.streams.inputClosed) {
        return Failed(Failure::ReadFailed, EBADF);
    }
    std::FILE* const input = file ? file.get() : stdin;
    if (!request.output && OutputIsInput(input)) return Failed(Failure::SameFile);

    FileSource in(input);
    FileSink toStandardOutput(stdout);
    std::string bytes;
    StringSink toFile(bytes);
    ByteSink& out = request.output ? static_cast<ByteSink&>(toFile) : toStandardOutput;
    ConvertOutcome outcome;
    outcome.stream = request.step ? TransformStream(dic, *request.step, in, out, request.encoding)
                                  : ConvertStream(dic, in, out, request.encoding);
    const StreamResult& r = outcome.stream;
    switch (r.status) {
        case StreamResult::Status::Ok:
            break;
        case StreamResult::Status::ReadFailed:
            outcome.failure = Failure::ReadFailed;
            outcome.error = r.error;
            return outcome;
        case StreamResult::Status::WriteFailed:
            outcome.failure = Failure::WriteFailed;
            outcome.error = r.error;
            return outcome;
        case StreamResult::Status::Undecodable:
            outcome.failure = Failure::Undecodable;
            outcome.notReplaced = request.output.has_value();
            return outcome;
    }
    if (request.output) {
        file.reset();
        const ReplaceResult written = SafeReplaceFile(*request.output, bytes);
        if (written.readOnly) {
            outcome.failure = Failure::ReadOnly;
            return outcome;
        }
        if (written.error != 0) {
            outcome.failure = Failure::WriteFailed;
            outcome.error = written.error;
            outcome.newTextKeptIn = written.newTextKeptIn;
            return outcome;
        }
        outcome.attributesLost = written.attributesLost;
    }
    return outcome;
}

}  // namespace sorivant::lib
