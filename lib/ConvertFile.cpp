/*
 * Carries one conversion from opening the input to putting the output in place, and reports the
 * failures it detects through ConvertOutcome. ConvertFile first settles what can be refused early,
 * then wraps input and output as a source and a sink and lets the stream function move the text
 * between them. With an output path the sink writes into a ReplacingFile, whose Commit runs only
 * after the stream ended with Ok; an earlier return drops it uncommitted.
 */
#include "lib/ConvertFile.h"

#include <cerrno>
#include <string>

#include "lib/StreamPump.h"
#include "os/FileStreams.h"
#include "os/Platform.h"
#include "os/ReplacingFile.h"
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
    // Both identities must be known and the output must be a regular file, so a terminal serving
    // as both input and output is not refused.
    return in && out && out->regular && *in == *out;
}

// The output file, written through the safe replace as the text comes.
class ReplacingSink : public ByteSink {
  public:
    explicit ReplacingSink(ReplacingFile& file) : file_(file) {}
    bool Write(const char* data, std::size_t size, int* error) override {
        if (file_.Write({data, size})) return true;
        *error = file_.result().error;
        return false;
    }
    // Nothing to push out here: ConvertFile finishes the file with Commit after the stream has
    // succeeded.
    bool Flush(int*) override { return true; }

  private:
    // Borrowed, so the ReplacingFile must outlive the sink; ConvertFile declares it first for
    // that.
    ReplacingFile& file_;
};

// A new output gets no permission its input lacks.
std::optional<unsigned> PermissionsOf(const std::optional<std::filesystem::path>& input) {
    if (!input) return std::nullopt;
    std::error_code ec;
    const auto status = std::filesystem::status(*input, ec);
    // Without a regular input file there are no permissions to pass on. status follows links, so a
    // linked input gives its target's permissions.
    if (ec || !std::filesystem::is_regular_file(status)) return std::nullopt;
    return static_cast<unsigned>(status.permissions() & std::filesystem::perms::all);
}

}  // namespace

ConvertOutcome ConvertFile(const Dictionary& dic, const ConvertRequest& request) {
    // Tested only without an output path: a closed standard output does not matter when a file is
    // written.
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

    std::optional<ReplacingFile> replacing;
    // Only a file that was there can be said to be left as it was.
    bool kept = false;
    if (request.output) {
        std::error_code ec;
        // Asked before the ReplacingFile is opened, so the answer is about the earlier file. A
        // query that fails counts as no file.
        kept = std::filesystem::exists(*request.output, ec);
        replacing.emplace(*request.output,
                          ReplaceOptions{PermissionsOf(request.input), request.removeLeftovers});
        const ReplaceResult& opened = replacing->result();
        if (opened.readOnly) return Failed(Failure::ReadOnly);
        if (opened.error != 0) {
            ConvertOutcome failed = Failed(Failure::WriteFailed, opened.error);
            failed.notReplaced = kept;
            return failed;
        }
    }

    FileSource in(input);
    FileSink toStandardOutput(stdout);
    std::optional<ReplacingSink> toFile;
    if (replacing) toFile.emplace(*replacing);
    ByteSink& out = toFile ? static_cast<ByteSink&>(*toFile) : toStandardOutput;
    ConvertOutcome outcome;
    outcome.stream = request.step ? TransformStream(dic, *request.step, in, out, request.encoding)
                                  : ConvertStream(dic, in, out, request.encoding);
    // Without an output path kept is false, which stops the next expression before it reaches the
    // empty replacing.
    const StreamResult& r = outcome.stream;
    // Whatever stops the stream leaves a replaced file as it was.
    outcome.notReplaced = kept && !replacing->Direct();
    switch (r.status) {
        case StreamResult::Status::Ok:
            outcome.notReplaced = false;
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
            return outcome;
    }
    if (replacing) {
        // The input may be the very file being replaced, and Windows can refuse to replace a file
        // that is still open. The pointer in input is dead from here on.
        file.reset();
        const ReplaceResult written = replacing->Commit();
        if (written.error != 0) {
            outcome.failure = Failure::WriteFailed;
            outcome.error = written.error;
            // A path in newTextKeptIn also withdraws the claim that the old file still stands.
            outcome.notReplaced = kept && written.newTextKeptIn.empty() && !replacing->Direct();
            outcome.newTextKeptIn = written.newTextKeptIn;
            return outcome;
        }
        outcome.attributesLost = written.attributesLost;
    }
    return outcome;
}

}  // namespace sorivant::lib
