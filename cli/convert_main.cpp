// sorivant-convert: the conversion core on the command line.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/CheckReport.h"
#include "cli/Explain.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Progress.h"
#include "core/dictionary/Dictionary.h"
#include "core/reasons/DisplayPath.h"
#include "core/stream/TextStep.h"
#include "lib/Batch.h"
#include "lib/Conversion.h"
#include "lib/ConvertFile.h"
#include "lib/DictionaryFiles.h"
#include "lib/SearchFolders.h"
#include "os/FileStreams.h"
#include "os/Platform.h"
#include "os/Processors.h"
#include "os/StandardStreams.h"
#include "os/TemporaryWatch.h"

namespace {

using namespace sorivant;
using namespace sorivant::cli;

// These two names take the place of a path in messages when the input or output is a standard
// stream.
const char* const kStandardInput = "標準入力";
const char* const kStandardOutput = "標準出力";

// Writes exactly the bytes given, adding no line end, and ignores fwrite's result; callers flush
// stdout afterwards and turn a failure there into the exit status.
void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Converts one input to one output, either of which may be a standard stream. The exit status
// comes from the outcome alone, so the dictionary warnings do not change it.
int Convert(const Options& opt, const lib::ConversionPtr& conversion, const RowMap& rows,
            const StandardStreams& streams) {
    // Borrowed from conversion, which the caller's shared pointer keeps alive throughout.
    const Dictionary& dic = *conversion->Dic();
    // An empty string means there is nothing to warn about.
    for (const std::string& warning : {EmptyDictionaryWarning(dic), DamagedDictionaryWarning(dic)})
        if (!warning.empty()) Complain(warning);
    // The explaining step gets only a raw pointer to this filter, so the filter is declared first
    // and outlives it.
    const std::unique_ptr<CandidateFilter> filter = conversion->NewFilter();
    ExplainStep explain(dic, &rows, filter.get());
    lib::ConversionStep convert(conversion);
    // A block of output at a time goes through a pipe in one piece.
    if (!opt.output) EnlargeOutputPipe(static_cast<int>(kBlockBytes));
    // Both steps exist by now and opt.explain picks the one the text goes through; the cast gives
    // the two arms of the choice a common type.
    const lib::ConvertOutcome outcome = lib::ConvertFile(
        dic, {opt.input, opt.output, opt.encoding,
              opt.explain ? static_cast<TextStep*>(&explain) : convert.ForStreams(), streams});
    const std::string inName = opt.input ? DisplayPath(*opt.input) : kStandardInput;
    const std::string outName = opt.output ? DisplayPath(*opt.output) : kStandardOutput;
    for (const std::string& message : OutcomeMessages(outcome, inName, outName)) Complain(message);
    return OutcomeStatus(outcome);
}

// -o OUT_DIR: every input converted on the machine's cores, a summary last;
// kInputOutput when any file failed.
int ConvertBatch(const Options& opt, const lib::ConversionPtr& conversion) {
    const Dictionary& dic = *conversion->Dic();
    lib::ConversionStep convert(conversion);
    for (const std::string& warning : {EmptyDictionaryWarning(dic), DamagedDictionaryWarning(dic)})
        if (!warning.empty()) Complain(warning);
    const lib::BatchPlan plan = lib::PlanBatch(opt.inputs, *opt.output, opt.recursive);
    // Declared before report, whose callbacks hold it by reference, so it is still alive whenever
    // RunBatch calls them.
    ProgressLine progress;
    lib::BatchReport report;
    report.note = [&](const lib::BatchNote& note) {
        // Takes the progress line away first, so the message does not run on from a half-drawn
        // one; a later Update can draw it again.
        progress.Clear();
        Complain(BatchNoteText(note));
    };
    report.converted = [&](const lib::BatchItem& item, const lib::ConvertOutcome& outcome) {
        // The line is cleared inside the loop, so a file with no messages leaves it standing.
        for (const std::string& message : BatchFileMessages(item, outcome)) {
            progress.Clear();
            Complain(message);
        }
    };
    report.progress = [&](std::size_t done, std::size_t total) { progress.Update(done, total); };
    const lib::BatchSummary summary =
        lib::RunBatch(dic, plan, opt.encoding, UsableProcessors(), report, convert.ForStreams());
    progress.Clear();
    Complain(SummaryText(summary));
    return summary.failed > 0 ? kInputOutput : kOk;
}

// Goes from the cheapest exit to the dearest: usage errors and help need no dictionary, and the
// check needs the dictionary but no conversion. Exceptions not caught here end in main.
int Run(int argc, char** argv) {
    RemoveTemporariesOnSignal();
    const StandardStreams streams = PrepareStandardStreams();
    UseBinaryStandardStreams();
    const std::vector<std::string> args = Utf8Arguments(argc, argv);
    // Holds pointers into the strings of args, so args must stay unchanged while these are in use.
    // No null entry closes the array; the count passed along bounds it.
    std::vector<const char*> utf8Argv;
    for (const std::string& a : args) utf8Argv.push_back(a.c_str());
    std::string usageError;
    const auto opt = ParseOptions(static_cast<int>(utf8Argv.size()), utf8Argv.data(), &usageError);
    if (!opt) {
        Complain(usageError);
        std::fwrite(UsageText().data(), 1, UsageText().size(), stderr);
        return kUsage;
    }
    if (opt->help || opt->version) {
        // When both are asked for, help wins.
        Print(opt->help ? std::string(UsageText()) : VersionText());
        int error = 0;
        // Output to stdout may sit in a buffer until now, so a full disk or closed pipe may first
        // show here.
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
    std::filesystem::path dicPath;
    // Only DictionaryError gets its own message and status; anything else thrown while loading
    // goes on to main.
    try {
        dicPath = lib::ResolveDictionary(opt->dictionary);
        dic = LoadDictionaryFile(dicPath);
    } catch (const DictionaryError& e) {
        Complain(DictionaryFailure(e));
        return kDictionaryFailed;
    }
    if (opt->check) {
        Print(CheckReport(*dic));
        int error = 0;
        if (!FileSink(stdout).Flush(&error)) {
            Complain(WriteFailure(kStandardOutput, error));
            return kInputOutput;
        }
        return CheckStatus(*dic);
    }
    // Words are read only when exact was not asked for and CanReadWords() is true; otherwise the
    // mode quietly becomes Exact.
    const lib::ConversionMode mode = opt->exact || !lib::CanReadWords()
                                         ? lib::ConversionMode::Exact
                                         : lib::ConversionMode::ReadsWords;
    // Only the analysis and --explain read the row map.
    const RowMap rows = mode == lib::ConversionMode::ReadsWords || opt->explain
                            ? RowMapBeside(dicPath, dic->DicCount())
                            : RowMap({});
    lib::ConversionPtr conversion;
    // An unavailable analyser ends the run with the same status as a dictionary that failed to
    // load; it does not drop back to Exact.
    try {
        conversion = std::make_shared<const lib::Conversion>(dic, rows, mode);
    } catch (const lib::AnalyserUnavailable& e) {
        Complain(AnalyserFailure(e.Problem(), e.Detail()));
        return kDictionaryFailed;
    }
    if (OutputIsFolder(*opt)) return ConvertBatch(*opt, conversion);
    return Convert(*opt, conversion, rows, streams);
}

}  // namespace

// The last stop for exceptions: both handlers fall through to the return at the end, so an
// unexpected failure exits with kInputOutput.
int main(int argc, char** argv) {
    try {
        // bad_alloc derives from std::exception, so its handler has to come first or the general
        // one would take it.
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        Complain("メモリが足りません。");
    } catch (const std::exception&) {
        Complain("思いがけないエラーで止まりました。");
    }
    return kInputOutput;
}
