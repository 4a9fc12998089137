#include "cli/Options.h"

#include <string_view>

#include "cli/Platform.h"
#include "core/platform/DisplayPath.h"

namespace sorivant::cli {

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error) {
    Options opt;
    bool inputGiven = false;
    bool optionsEnded = false;
    const auto fail = [&](std::string why) -> std::optional<Options> {
        *error = std::move(why);
        return std::nullopt;
    };
    const auto forceEncoding = [&](TextEncoding e) {
        if (opt.encoding && *opt.encoding != e) return false;
        opt.encoding = e;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!optionsEnded && (a == "-d" || a == "--dictionary")) {
            if (++i == argc || std::string_view(argv[i]).empty())
                return fail(std::string(a) + " のあとに辞書ファイルを指定してください。");
            opt.dictionary = PathFromUtf8(argv[i]);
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
        } else if (!optionsEnded && (a == "-h" || a == "--help")) {
            opt.help = true;
        } else if (!optionsEnded && a == "--version") {
            opt.version = true;
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            return fail("知らないオプションです: 「" + EscapeForDisplay(a) + "」");
        } else {
            if (inputGiven) return fail("入力ファイルは一つだけ指定できます。");
            inputGiven = true;
            if (a.empty()) return fail("入力ファイルの名前が空です。");
            if (optionsEnded || a != "-") opt.input = PathFromUtf8(a);
        }
    }
    if (opt.check && inputGiven) return fail("--check には入力ファイルを指定できません。");
    if (opt.check && opt.explain) return fail("--check と --explain は一緒には使えません。");
    return opt;
}

}  // namespace sorivant::cli
