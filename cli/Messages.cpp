/*
 * Puts results and errors into the Japanese sentences the command shows, and picks the exit status
 * of a conversion. The small functions each build one sentence; OutcomeMessages selects and orders
 * them by the kind of failure, and BatchFileMessages narrows its answer to at most one line per
 * file. The functions keep no state and hand back text, except OutcomeStatus, which returns a
 * number, and Complain, which alone writes to stderr.
 */
#include "cli/Messages.h"

#include <cstdio>

#include "core/reasons/AnalyserWords.h"
#include "core/reasons/DamagedLineWords.h"
#include "core/reasons/DisplayPath.h"
#include "core/reasons/EncodingWords.h"
#include "core/reasons/SystemReason.h"
#include "lib/Conversion.h"

namespace sorivant::cli {
namespace {

// Typed by hand, so it has to follow changes elsewhere: the options ParseOptions accepts, the
// numbers in enum Exit, and limits such as the 20 characters named under --check, which
// CheckReport takes from Dictionary::kMaxDialectLength instead.
constexpr std::string_view kUsageText =
    "使い方: sorivant-convert [-d 辞書ファイル] [--exact] [--sjis | --utf8] [-o 出力ファイル] "
    "[入力ファイル]\n"
    "        sorivant-convert -o 出力フォルダー [-r] [-d 辞書ファイル] [--sjis | --utf8] "
    "ファイル…\n"
    "        sorivant-convert --check [-d 辞書ファイル]\n"
    "        sorivant-convert --explain [-d 辞書ファイル] [--exact] [--sjis | --utf8] [-o "
    "出力ファイル]\n"
    "                         [入力ファイル]\n"
    "        sorivant-convert --version | --help\n"
    "\n"
    "入力ファイル (省略時または「-」のときは標準入力) を広島弁に変換して標準出力に書きます。\n"
    "入力の文字コードは自動で判定し、出力は読んだのと同じ文字コードで書きます\n"
    "(BOM つきの UTF-8 なら BOM もつけます)。BOM があればそれに従います。ASCII は\n"
    "どちらとも決めず、ASCII でない最初のバイトから 1 MB までで決めます: UTF-8 として\n"
    "Shift_JIS より不自然な文字が多くなければ UTF-8、それ以外は Shift_JIS (コードページ\n"
    "932)。途中でどちらかが読めなくなれば、その手前がそちらで明らかに自然に読める\n"
    "ときだけそちらです。決まった文字コードは最後まで変わりません。\n"
    "Shift_JIS の重複した文字コード (NEC 選定 IBM 拡張など) は入力のとおりに書きます。\n"
    "変換は行ごとに形態素解析 (MeCab と IPAdic) で語を読み、行が語の途中を変えず、\n"
    "辞書の行の語・品詞と文体が文に合うところでだけ置き換えます。\n"
    "  -d FILE   使う辞書 (既定: 「広島弁.dic」)。フォルダーを含まない名前は\n"
    "            ~/.local/share/sorivant、インストール先、実行ファイルのフォルダーの順に探す\n"
    "  -o FILE   標準出力ではなく FILE に書く。入力をすべて変換できたときだけ FILE を\n"
    "            まるごと置き換え (失敗したら元のまま)、入力と同じ名前ならその場で変換する\n"
    "  -o DIR    DIR が既にあるフォルダーか、入力がいくつもあるか -r のとき:\n"
    "            ファイルごとに変換して DIR に同じ名前で書く (いくつも同時に、それぞれの\n"
    "            文字コードのまま)。最後に変換・スキップ・失敗の件数を書き、失敗があれば\n"
    "            終了コード 3。入力を上書きすることはない\n"
    "  -r        -o でフォルダーを中まで変換し、木の形のまま DIR に書く\n"
    "  --sjis    入力と出力を Shift_JIS (コードページ 932) に決める\n"
    "  --utf8    入力と出力を UTF-8 に決める\n"
    "  --check   辞書を読み込み、読んだ文字コード、決して使われない行、読めない行、\n"
    "            20 文字で切られる行、元の語が長すぎる行を行番号つきで一覧する\n"
    "  --exact   語を読まず、辞書の行を文字どおりに当てる (上の行から、最初に合った行)\n"
    "  --explain 変換せず、置き換えごとに位置 (行:桁)・辞書の行番号・変換前と変換後を書く。\n"
    "            解析が見送った行も、わけ (語の途中・品詞・文体) をつけて書く\n"
    "  --version 版を表示する\n"
    "  --        これより後ろは「-」で始まってもファイル名とする\n"
    "入力に読めないバイトがあると、その手前までを書き出して終了コード 3 で止まります\n"
    "(-o FILE では何も書き換えません)。標準出力が入力と同じファイルなら、読む前に\n"
    "終了コード 3 で止まります。辞書は 10000 行、1 行 4096 バイトまでです。\n"
    "終了コード: 0 成功, 1 辞書 (形態素解析の辞書も) を読み込めない, 2 使い方の誤り,\n"
    "            3 入出力の誤り,\n"
    "            4 --check で使われない行が見つかった, 5 --check で読めない行が見つかった,\n"
    "            6 --check で辞書に行がなかった\n";

}  // namespace

std::string_view UsageText() { return kUsageText; }

std::string VersionText() {
    // The adjacent literals are joined at compile time, so SORIVANT_VERSION must itself be a
    // string literal. The second line is chosen at run time by asking lib.
    return "sorivant-convert " SORIVANT_VERSION "\n" +
           std::string(lib::CanReadWords()
                           ? "変換: 語を読む (MeCab と IPAdic)、--exact で文字どおり\n"
                           : "変換: 文字どおり (この版には形態素解析がありません)\n");
}

std::string AnalyserFailure(AnalyserProblem problem, std::string_view detail) {
    return "語を読む変換ができません: " + AnalyserProblemWords(problem, detail) +
           "。--exact なら解析なしで変換します。";
}

// The whole line is built first and goes out in a single fwrite, so a message and its line end are
// not split over several calls. The results of writing and flushing are ignored, as stderr is the
// last place to report to.
void Complain(std::string_view message) {
    std::string line = "sorivant-convert: ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string ReadFailure(std::string_view name, int error) {
    return "「" + std::string(name) + "」を読み込めません: " + SystemReason(error) + "。";
}

std::string WriteFailure(std::string_view name, int error) {
    return "「" + std::string(name) + "」に書き込めません: " + SystemReason(error) + "。";
}

// badByte already counts from 1 and is passed on unchanged. The closing advice names --sjis and
// --utf8 because a wrongly detected encoding can also make good text undecodable.
std::string UndecodableInput(std::string_view name, std::size_t badByte, TextEncoding encoding) {
    return "「" + std::string(name) + "」の " + UndecodableByteWords(badByte, encoding) +
           "。文字コードが違うなら --sjis か --utf8 で指定してください。";
}

std::string SameFileRefused(std::string_view name) {
    return "「" + std::string(name) +
           "」は出力先と同じファイルなので、変換しません (読みながら書くと中身が失われます)。"
           "そのファイルを変換して置き換えるには -o でその名前を指定してください。";
}

std::string NotReplaced(std::string_view name) {
    return "「" + std::string(name) + "」は元のままです。";
}

std::string ReadOnlyRefused(std::string_view name) {
    return "「" + std::string(name) + "」は読み取り専用なので、上書きしません。";
}

std::string NewTextKept(std::string_view keptIn) {
    return "変換した内容は「" + std::string(keptIn) + "」に残してあります。";
}

std::string AttributesLost(std::string_view name) {
    return "注意: 「" + std::string(name) + "」の所有者と権限は元のとおりにできませんでした。";
}

// Each failure case pushes its reason before any note about the state of the output.
// BatchFileMessages takes the first element and depends on that order.
std::vector<std::string> OutcomeMessages(const lib::ConvertOutcome& outcome,
                                         std::string_view inName, std::string_view outName) {
    using Failure = lib::ConvertOutcome::Failure;
    const StreamResult& r = outcome.stream;
    std::vector<std::string> said;
    switch (outcome.failure) {
        case Failure::None:
            // Characters the output encoding could not hold, and ownership that could not be
            // restored, are notes on a success; OutcomeStatus still gives 0 for them.
            if (r.unmappable > 0) said.push_back(ReplacedNote(r.encoding, r.unmappable));
            if (outcome.attributesLost) said.push_back(AttributesLost(outName));
            break;
        case Failure::ReadFailed:
            said.push_back(ReadFailure(inName, outcome.error));
            if (outcome.notReplaced) said.push_back(NotReplaced(outName));
            break;
        case Failure::WriteFailed:
            said.push_back(WriteFailure(outName, outcome.error));
            // Text kept elsewhere takes precedence over the note that the output is unchanged: it
            // means writing in place stopped part-way, so the user needs to know where the whole
            // new text is.
            if (!outcome.newTextKeptIn.empty())
                said.push_back(NewTextKept(DisplayPath(outcome.newTextKeptIn)));
            else if (outcome.notReplaced)
                said.push_back(NotReplaced(outName));
            break;
        case Failure::Undecodable:
            // A non-empty unread names an encoding that is not read at all. The message then
            // speaks of that encoding, not of a byte position, and leaves out the advice to force
            // --sjis or --utf8.
            said.push_back(r.unread.empty() ? UndecodableInput(inName, r.badByte, r.encoding)
                                            : "「" + std::string(inName) + "」は " +
                                                  UnreadEncodingWords(r.unread) + "。");
            if (outcome.notReplaced) said.push_back(NotReplaced(outName));
            break;
        case Failure::SameFile:
            said.push_back(SameFileRefused(inName));
            break;
        case Failure::ReadOnly:
            said.push_back(ReadOnlyRefused(outName));
            break;
    }
    return said;
}

// Every failure, whichever its kind, maps to 3; scripts learn the difference only from the
// message.
int OutcomeStatus(const lib::ConvertOutcome& outcome) {
    return outcome.failure == lib::ConvertOutcome::Failure::None ? kOk : kInputOutput;
}

namespace {

std::string Quoted(const std::filesystem::path& p) { return "「" + DisplayPath(p) + "」"; }

}  // namespace

// Which fields of the note are used depends on what: path alone for most kinds, error for the
// unreadable ones, other and output for the two clashes over an output.
std::string BatchNoteText(const lib::BatchNote& n) {
    using What = lib::BatchNote::What;
    switch (n.what) {
        case What::FolderWithoutRecurse:
            return Quoted(n.path) +
                   " はフォルダーです。中のファイルも変換するには -r をつけてください。";
        case What::NotRegularFile:
            return Quoted(n.path) + " は普通のファイルではないので飛ばしました。";
        case What::LinkToFolder:
            return Quoted(n.path) +
                   " はフォルダーへのシンボリックリンクなので、たどらずに飛ばしました。";
        case What::OutputFolder:
            return Quoted(n.path) + " は出力フォルダーなので、入力にはしません。";
        case What::Unreadable:
        case What::FolderUnreadable:
            return Quoted(n.path) + " を読み込めません: " + SystemReason(n.error) + "。";
        // Unlike the case above, reading the folder had begun before the error, so the sentence
        // says it could not be read to the end.
        case What::FolderUnfinished:
            return Quoted(n.path) + " を最後まで読めません: " + SystemReason(n.error) + "。";
        // Names both inputs and the output they share. For example, a/x.txt and b/x.txt given with
        // -o out would both become out/x.txt, and neither is converted.
        case What::OutputTaken:
            return Quoted(n.path) + " は " + Quoted(n.other) + " と同じく " + Quoted(n.output) +
                   " になるので、どちらも変換しません。";
        case What::OutputIsInput:
            return Quoted(n.output) + " は入力の " + Quoted(n.other) +
                   " と同じファイルなので、書き込みません。";
    }
    // Reached only by a value outside the enumerators. Without a default label the compiler can
    // warn when a new kind has no sentence.
    return Quoted(n.path);
}

std::vector<std::string> BatchFileMessages(const lib::BatchItem& item,
                                           const lib::ConvertOutcome& outcome) {
    // Only the reason is kept, one line per file. front() needs a non-empty list, so a failure
    // kind added to OutcomeMessages must push at least one message, or this is undefined
    // behaviour.
    if (outcome.failure != lib::ConvertOutcome::Failure::None)
        return {
            OutcomeMessages(outcome, DisplayPath(item.input), DisplayPath(item.output)).front()};
    const StreamResult& r = outcome.stream;
    if (r.unmappable == 0) return {};
    // ReplacedNote is given no file name, so the batch has its own sentence, which says which
    // output holds the replaced characters.
    return {"注意: " + Quoted(item.output) + " では " + EncodingWords(r.encoding) +
            " で書けない文字 " + std::to_string(r.unmappable) + " 個を" +
            ReplacementWords(r.encoding) + "に置き換えました。"};
}

std::string SummaryText(const lib::BatchSummary& s) {
    return "変換 " + std::to_string(s.converted) + " 件、スキップ " + std::to_string(s.skipped) +
           " 件、失敗 " + std::to_string(s.failed) + " 件";
}

std::string DictionaryFailure(const DictionaryError& error) {
    return DictionaryFailureAccount(error.file(), error.line(), error.reason());
}

// Returns an empty string when there is nothing to warn about, as DamagedDictionaryWarning does;
// test for that before printing.
std::string EmptyDictionaryWarning(const Dictionary& dic) {
    if (dic.DicCount() > 0) return {};
    return "注意: 辞書ファイル「" + dic.Report().file + "」には行がないので、何も変換されません。";
}

// Undecodable lines do not make the dictionary unusable: its rows still apply, and the warning
// says that text replaced by those lines comes out garbled.
std::string DamagedDictionaryWarning(const Dictionary& dic) {
    const LoadReport& report = dic.Report();
    if (report.damaged.empty()) return {};
    return "注意: 辞書ファイル「" + report.file + "」の " + DamagedLineList(report.damaged) +
           "に " + EncodingWords(report.encoding) +
           " として読めないバイトがあります。その行で置き換えた所は文字化けします。";
}

}  // namespace sorivant::cli
