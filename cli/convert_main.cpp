// sorivant-convert: the conversion core on the command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/Explain.h"
#include "cli/Platform.h"
#include "core/ConversionEngine.h"
#include "core/Cp932.h"
#include "core/DeadRows.h"
#include "core/Dictionary.h"
#include "core/DictionaryFolders.h"
#include "core/SystemEnvironment.h"
#include "core/Utf8.h"

namespace {

using namespace sorivant;

// Exit statuses scripts can rely on.
enum Exit { kOk = 0, kDictionaryFailed = 1, kUsage = 2, kInputOutput = 3, kDeadRows = 4 };

constexpr const char* kUsageText =
    "使い方: sorivant-convert [-d 辞書ファイル] [--utf8] [入力ファイル]\n"
    "        sorivant-convert --check [-d 辞書ファイル]\n"
    "        sorivant-convert --explain [-d 辞書ファイル] [--utf8] [入力ファイル]\n"
    "\n"
    "入力ファイル (省略時は標準入力) を広島弁に変換して標準出力に書きます。\n"
    "  -d FILE   使う辞書 (既定: 「広島弁.dic」)。フォルダーを含まない名前は\n"
    "            ~/.local/share/sorivant、インストール先、実行ファイルのフォルダーの順に探す\n"
    "  --utf8    入力と出力を UTF-8 にする (既定は Shift_JIS, コードページ 932)\n"
    "  --check   辞書を読み込み、決して使われない行を行番号つきで一覧する\n"
    "  --explain 変換せず、置き換えごとに位置 (行:桁)・辞書の行番号・変換前と変換後を書く\n"
    "終了コード: 0 成功, 1 辞書を読み込めない, 2 使い方の誤り, 3 入出力の誤り,\n"
    "            4 --check で使われない行が見つかった\n";

struct Options {
    std::filesystem::path dictionary;
    std::filesystem::path input;
    bool utf8 = false;
    bool check = false;
    bool explain = false;
};

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-d" || a == "--dictionary") {
            if (++i == argc) return false;
            opt.dictionary = cli::PathFromUtf8(argv[i]);
        } else if (a == "--utf8") {
            opt.utf8 = true;
        } else if (a == "--check") {
            opt.check = true;
        } else if (a == "--explain") {
            opt.explain = true;
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsageText;
            std::exit(kOk);
        } else if (a == "-") {
            if (!opt.input.empty()) return false;
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else {
            if (!opt.input.empty()) return false;
            opt.input = cli::PathFromUtf8(a);
        }
    }
    return !(opt.check && !opt.input.empty());
}

std::string DescribeDead(const DeadRow& d) {
    switch (d.why) {
        case DeadRow::Why::SingleByteStart:
            return "半角文字で始まる行は照合されません";
        case DeadRow::Why::ShadowedByEarlier:
            return std::to_string(d.byLine) + " 行目が先に一致します";
        case DeadRow::Why::AfterSingleComma:
            return std::to_string(d.byLine) + " 行目の「,」だけの行が先に一致します";
    }
    return {};
}

int RunCheck(const DictionaryPtr& dic, const std::string& name) {
    for (std::size_t line : dic->UndecodableLines())
        std::cout << name << ":" << line << ": 注意: Shift_JIS として読めないバイトがあります\n";
    const auto dead = FindDeadRows(*dic);
    for (const DeadRow& d : dead)
        std::cout << name << ":" << d.line << ": 使われない行: " << DescribeDead(d) << "\n";
    std::cout << name << ": " << dic->DicCount() << " 行, 使われない行 " << dead.size() << "\n";
    return dead.empty() ? kOk : kDeadRows;
}

bool ReadAll(const Options& opt, std::string& bytes) {
    if (opt.input.empty()) {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(opt.input, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    cli::UseBinaryStandardStreams();
    std::vector<std::string> args = cli::Utf8Arguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& a : args) utf8Argv.push_back(a.data());
    Options opt;
    if (!ParseArgs(static_cast<int>(utf8Argv.size()), utf8Argv.data(), opt)) {
        std::cerr << kUsageText;
        return kUsage;
    }
    std::filesystem::path dicPath;
    std::string dicName;
    DictionaryPtr dic;
    try {
        dicPath = DictionaryArgumentPath(
            opt.dictionary,
            DictionaryFoldersFor(cli::ExecutableFolder(argv[0]), SystemEnvironment()));
        const std::u8string u8 = dicPath.u8string();
        dicName.assign(u8.begin(), u8.end());
        dic = LoadDictionary(dicPath.parent_path().empty() ? "." : dicPath.parent_path(),
                             dicPath.filename().u16string());
    } catch (const DictionaryError& e) {
        std::cerr << "sorivant-convert: " << e.what() << "\n";
        return kDictionaryFailed;
    }
    if (opt.check) return RunCheck(dic, dicName);

    const std::u8string inU8 = opt.input.u8string();
    const std::string inName =
        opt.input.empty() ? "標準入力" : std::string(inU8.begin(), inU8.end());
    std::string bytes;
    if (!ReadAll(opt, bytes)) {
        std::cerr << "sorivant-convert: 「" << inName << "」を読み込めません。\n";
        return kInputOutput;
    }
    std::u16string text;
    if (opt.utf8) {
        std::size_t bad = 0;
        auto decoded = DecodeUtf8(bytes, &bad);
        if (!decoded) {
            std::cerr << "sorivant-convert: 「" << inName << "」の " << bad
                      << " バイト目は UTF-8 として正しくありません。\n";
            return kInputOutput;
        }
        text = std::move(*decoded);
    } else {
        DecodeProblems problems;
        text = DecodeCp932(bytes, &problems);
        if (!problems.empty()) {
            std::cerr << "sorivant-convert: 「" << inName << "」の " << problems.offsets.front()
                      << " バイト目は Shift_JIS (コードページ 932) の文字ではありません"
                      << " (全部で " << problems.offsets.size() << " か所)。\n";
            return kInputOutput;
        }
    }
    std::string().swap(bytes);
    const std::u16string out =
        opt.explain ? ExplainText(*dic, text) : ConvertText(dic, std::move(text));
    const std::string outBytes = opt.utf8 ? EncodeUtf8(out) : EncodeCp932(out);
    std::cout.write(outBytes.data(), static_cast<std::streamsize>(outBytes.size()));
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "sorivant-convert: 標準出力に書き込めません。\n";
        return kInputOutput;
    }
    return kOk;
}
