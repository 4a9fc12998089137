// sorivant-convert: the conversion core on the command line.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "cli/Batch.h"
#include "cli/ByteStreams.h"
#include "cli/CheckReport.h"
#include "cli/ConvertFile.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Platform.h"
#include "cli/Progress.h"
#include "cli/RowMap.h"
#include "cli/StandardStreams.h"
#include "core/dictionary/Dictionary.h"
#include "core/dictionary/DictionaryFolders.h"
#include "core/platform/DisplayPath.h"
#include "core/platform/SystemEnvironment.h"

namespace {

using namespace sorivant;
using namespace sorivant::cli;

const char* const kStandardOutput = "標準出力";

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Converts the single input to the single output. The warnings come before the conversion and
// leave the exit status alone; that comes from ConvertFile's outcome.
int Convert(const Options& opt, const Dictionary& dic, const RowMap& rows,
            const StandardStreams& streams) {
    for (const std::string& warning : {EmptyDictionaryWarning(dic), DamagedDictionaryWarning(dic)})
        if (!warning.empty()) Complain(warning);
    const ConvertOutcome outcome =
        ConvertFile(dic, {opt.input, opt.output, opt.encoding, opt.explain, &rows, streams});
    if (!outcome.failure.empty()) Complain(outcome.failure);
    for (const std::string& note : outcome.notes) Complain(note);
    return outcome.status;
}

// -o OUT_DIR: every input converted on the machine's cores, a summary last;
// kInputOutput when any file failed.
int ConvertBatch(const Options& opt, const Dictionary& dic) {
    for (const std::string& warning : {EmptyDictionaryWarning(dic), DamagedDictionaryWarning(dic)})
        if (!warning.empty()) Complain(warning);
    const BatchPlan plan = PlanBatch(opt.inputs, *opt.output, opt.recursive);
    ProgressLine progress;
    BatchReport report;
    // A message would otherwise start in the middle of the progress line. Clearing also resets the
    // line's state, so the next progress call past the quiet time draws it again at once.
    report.complain = [&](std::string_view message) {
        progress.Clear();
        Complain(message);
    };
    report.progress = [&](std::size_t done, std::size_t total) { progress.Update(done, total); };
    const BatchSummary summary =
        RunBatch(dic, plan, opt.encoding, std::thread::hardware_concurrency(), report);
    // The destructor would clear the line too, but only after the summary had been printed onto
    // it.
    progress.Clear();
    Complain(SummaryText(summary));
    return summary.failed > 0 ? kInputOutput : kOk;
}

// Handles one invocation in order of cost: options first, then help or version, then the
// dictionary, and only then the work. Each stage that fails returns its own exit status, so a
// usage error is reported without loading a dictionary.
int Run(int argc, char** argv) {
    // Has to come before anything opens a file: on POSIX a new file would get the lowest free
    // descriptor, which could be a closed 0, 1 or 2.
    const StandardStreams streams = PrepareStandardStreams();
    UseBinaryStandardStreams();
    const std::vector<std::string> args = Utf8Arguments(argc, argv);
    std::vector<const char*> utf8Argv;
    // These pointers borrow from args, which must stay alive and unchanged while they are in use.
    for (const std::string& a : args) utf8Argv.push_back(a.c_str());
    std::string usageError;
    const auto opt = ParseOptions(static_cast<int>(utf8Argv.size()), utf8Argv.data(), &usageError);
    if (!opt) {
        Complain(usageError);
        std::fwrite(UsageText().data(), 1, UsageText().size(), stderr);
        return kUsage;
    }
    if (opt->help || opt->version) {
        Print(opt->help ? std::string(UsageText()) : VersionText());
        int error = 0;
        // Print ignores what fwrite returns, so the flush decides between kOk and kInputOutput.
        if (FileSink(stdout).Flush(&error)) return kOk;
        Complain(WriteFailure(kStandardOutput, error));
        return kInputOutput;
    }

    if (OutputIsFolder(*opt)) {
        if (const std::string problem = FolderOutputProblem(*opt); !problem.empty()) {
            Complain(problem);
            std::fwrite(UsageText().data(), 1, UsageText().size(), stderr);
            return kUsage;
        }
    }

    DictionaryPtr dic;
    // Kept outside the try block because the row map is later looked up beside this same path.
    std::filesystem::path dicPath;
    try {
        dicPath = DictionaryArgumentPath(
            opt->dictionary, DictionaryFoldersFor(ExecutableFolder(argv[0]), SystemEnvironment()));
        dic = LoadDictionaryFile(dicPath);
    } catch (const DictionaryError& e) {
        Complain(DictionaryFailure(e));
        return kDictionaryFailed;
    }
    // A check ends the run here, so no input is converted even when some are given.
    if (opt->check) {
        Print(CheckReport(*dic));
        int error = 0;
        if (!FileSink(stdout).Flush(&error)) {
            Complain(WriteFailure(kStandardOutput, error));
            return kInputOutput;
        }
        return CheckStatus(*dic);
    }
    if (OutputIsFolder(*opt)) return ConvertBatch(*opt, *dic);
    // Only --explain needs the sources, so the map file is not opened otherwise. Convert passes on
    // a pointer to rows, which stays valid because rows lives until Convert has returned.
    const RowMap rows = opt->explain ? RowMapBeside(dicPath, dic->DicCount()) : RowMap({});
    return Convert(*opt, *dic, rows, streams);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        Complain("メモリが足りません。");
    } catch (const std::exception&) {
        Complain("思いがけないエラーで止まりました。");
    }
    // Reached only after one of the handlers above; a normal run returns Run's status.
    return kInputOutput;
}
