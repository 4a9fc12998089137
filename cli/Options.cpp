/*
 * Parses the command line in two stages and answers questions about the result. ParseOptions first
 * walks the arguments, filling Options and stopping at the first one it cannot accept, then checks
 * which options may stand together. Only OutputIsFolder looks at the disk; FolderOutputProblem
 * holds the folder rules in one place, so they can also be applied after that look.
 */
#include "cli/Options.h"

#include <string_view>

#include "core/reasons/DisplayPath.h"
#include "os/Platform.h"

namespace sorivant::cli {

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error) {
    Options opt;
    bool inputGiven = false;
    bool optionsEnded = false;
    const auto fail = [&](std::string why) -> std::optional<Options> {
        *error = std::move(why);
        return std::nullopt;
    };
    // Repeating the same encoding is accepted; false means the other one was already forced.
    const auto forceEncoding = [&](TextEncoding e) {
        if (opt.encoding && *opt.encoding != e) return false;
        opt.encoding = e;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!optionsEnded && (a == "-d" || a == "--dictionary")) {
            // The next argument is taken as the value whatever it looks like: "-d --check" names a
            // dictionary called --check.
            if (++i == argc || std::string_view(argv[i]).empty())
                return fail(std::string(a) + " のあとに辞書ファイルを指定してください。");
            opt.dictionary = PathFromUtf8(argv[i]);
        } else if (!optionsEnded && (a == "-o" || a == "--output" || a == "--output-dir")) {
            if (++i == argc || std::string_view(argv[i]).empty())
                return fail(std::string(a) +
                            " のあとに出力先のファイルかフォルダーを指定してください。");
            opt.output = PathFromUtf8(argv[i]);
        } else if (!optionsEnded && (a == "-r" || a == "--recursive")) {
            opt.recursive = true;
        } else if (!optionsEnded && a == "--utf8") {
            if (!forceEncoding(TextEncoding::Utf8))
                return fail("--sjis と --utf8 は一緒には使えません。");
        } else if (!optionsEnded && a == "--sjis") {
            if (!forceEncoding(TextEncoding::Cp932))
                return fail("--sjis と --utf8 は一緒には使えません。");
        } else if (!optionsEnded && a == "--check") {
            opt.check = true;
        } else if (!optionsEnded && a == "--explain") {
            opt.explain = true;
        } else if (!optionsEnded && a == "--exact") {
            opt.exact = true;
        } else if (!optionsEnded && (a == "-h" || a == "--help")) {
            opt.help = true;
        } else if (!optionsEnded && a == "--version") {
            opt.version = true;
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            return fail("知らないオプションです: 「" + EscapeForDisplay(a) + "」");
        } else {
            if (a.empty()) return fail("入力ファイルの名前が空です。");
            // A lone "-" is standard input, kept as an empty path, which FolderOutputProblem later
            // recognises. After "--" it is an ordinary file name.
            if (!optionsEnded && a == "-") {
                opt.inputs.emplace_back();  // standard input, which a batch cannot take
            } else {
                opt.inputs.push_back(PathFromUtf8(a));
            }
            // input follows the first operand only and stays unset when that is standard input.
            // inputGiven is separate so that --check can refuse "-" too.
            if (!inputGiven && (optionsEnded || a != "-")) opt.input = opt.inputs.back();
            inputGiven = true;
        }
    }
    if (opt.output && opt.check) return fail("-o は --check と一緒には使えません。");
    // Several inputs or -r settle that -o is a folder without touching the disk. With one input
    // and no -r it may still be one, and the folder rules are not applied here.
    if (opt.output && (opt.inputs.size() > 1 || opt.recursive)) {
        if (std::string problem = FolderOutputProblem(opt); !problem.empty())
            return fail(std::move(problem));
    } else if (!opt.output) {
        if (opt.inputs.size() > 1)
            return fail("入力ファイルは一つだけ指定できます (多くのファイルは -o フォルダー で)。");
        if (opt.recursive) return fail("-r は -o フォルダー と一緒に使ってください。");
    }
    if (opt.check && inputGiven) return fail("--check には入力ファイルを指定できません。");
    if (opt.check && opt.explain) return fail("--check と --explain は一緒には使えません。");
    return opt;
}

bool OutputIsFolder(const Options& opt) {
    if (!opt.output) return false;
    if (opt.inputs.size() > 1 || opt.recursive) return true;
    if (!opt.output->has_filename()) return true;  // "out/"
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined, or does not
    // exist, counts as a file to write.
    return std::filesystem::is_directory(*opt.output, ec);
}

std::string FolderOutputProblem(const Options& opt) {
    if (opt.inputs.empty()) return "-o フォルダー には入力ファイルかフォルダーを指定してください。";
    for (const auto& in : opt.inputs)
        if (in.empty()) return "-o フォルダー では標準入力「-」は使えません。";
    if (opt.explain) return "-o フォルダー は --explain と一緒には使えません。";
    return {};
}

}  // namespace sorivant::cli
