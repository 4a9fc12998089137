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
#include "cli/Explain.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Platform.h"
#include "cli/Progress.h"
#include "cli/StandardStreams.h"
#include "cli/StreamConvert.h"
#include "core/dictionary/Dictionary.h"
#include "core/dictionary/DictionaryFolders.h"
#include "core/platform/DisplayPath.h"
#include "core/platform/SystemEnvironment.h"

namespace {

using namespace sorivant;
using namespace sorivant::cli;

const char* const kStandardInput = "標準入力";
const char* const kStandardOutput = "標準出力";

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int Convert(const Options& opt, const Dictionary& dic, const StandardStreams& streams) {
    const std::string inName = opt.input ? DisplayPath(*opt.input) : kStandardInput;
    if (streams.outputClosed) {
        Complain(WriteFailure(kStandardOutput, EBADF));
        return kInputOutput;
    }
    FilePtr file;
    if (opt.input) {
        int error = 0;
        file = OpenInput(*opt.input, &error);
        if (!file) {
            Complain(ReadFailure(inName, error));
            return kInputOutput;
        }
    } else if (streams.inputClosed) {
        Complain(ReadFailure(inName, EBADF));
        return kInputOutput;
    }
    if (const std::string warning = DamagedDictionaryWarning(dic); !warning.empty())
        Complain(warning);

    FileSource in(file ? file.get() : stdin);
    FileSink out(stdout);
    ExplainStep explain(dic);
    ConvertStep convert(dic);
    TextStep& step = opt.explain ? static_cast<TextStep&>(explain) : convert;
    const StreamResult r = TransformStream(dic, step, in, out, opt.encoding);
    switch (r.status) {
        case StreamResult::Status::Ok:
            break;
        case StreamResult::Status::ReadFailed:
            Complain(ReadFailure(inName, r.error));
            return kInputOutput;
        case StreamResult::Status::WriteFailed:
            Complain(WriteFailure(kStandardOutput, r.error));
            return kInputOutput;
        case StreamResult::Status::Undecodable:
            Complain(UndecodableInput(inName, r.badByte, r.encoding));
            return kInputOutput;
    }
    if (r.unmappable > 0)
        Complain("注意: " + EncodingWords(r.encoding) + " で書けない文字が " +
                 std::to_string(r.unmappable) + " 個あり、「?」などに置き換えました。");
    return kOk;
}

// -o OUT_DIR: every input converted on the machine's cores, a summary last;
// kInputOutput when any file failed.
int ConvertBatch(const Options& opt, const Dictionary& dic) {
    if (const std::string warning = DamagedDictionaryWarning(dic); !warning.empty())
        Complain(warning);
    const BatchPlan plan = PlanBatch(opt.inputs, *opt.outputDir, opt.recursive);
    ProgressLine progress;
    BatchReport report;
    report.complain = [&](std::string_view message) {
        progress.Clear();
        Complain(message);
    };
    report.progress = [&](std::size_t done, std::size_t total) { progress.Update(done, total); };
    const BatchSummary summary =
        RunBatch(dic, plan, opt.encoding, std::thread::hardware_concurrency(), report);
    progress.Clear();
    Complain(SummaryText(summary));
    return summary.failed > 0 ? kInputOutput : kOk;
}

int Run(int argc, char** argv) {
    const StandardStreams streams = PrepareStandardStreams();
    UseBinaryStandardStreams();
    const std::vector<std::string> args = Utf8Arguments(argc, argv);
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
        Print(opt->help ? std::string(UsageText()) : VersionText());
        int error = 0;
        if (FileSink(stdout).Flush(&error)) return kOk;
        Complain(WriteFailure(kStandardOutput, error));
        return kInputOutput;
    }

    DictionaryPtr dic;
    try {
        dic = LoadDictionaryFile(DictionaryArgumentPath(
            opt->dictionary, DictionaryFoldersFor(ExecutableFolder(argv[0]), SystemEnvironment())));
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
    if (opt->outputDir) return ConvertBatch(*opt, *dic);
    return Convert(*opt, *dic, streams);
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
    return kInputOutput;
}
