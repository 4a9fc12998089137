/*
 * Turns a loaded dictionary into a text report and a matching exit status. CheckReport gathers its
 * findings kind by kind, not in line order: undecodable lines, cut lines, long sources, then dead
 * rows, with the totals last. CheckStatus works out its answer afresh from the same dictionary, so
 * either can be called without the other.
 */
#include "cli/CheckReport.h"

#include "cli/Messages.h"
#include "core/engine/DeadRows.h"

namespace sorivant::cli {
namespace {

std::string DescribeDead(const DeadRow& d, TextEncoding encoding) {
    switch (d.why) {
        case DeadRow::Why::SingleByteStart:
            return "半角文字で始まる行は照合されません";
        case DeadRow::Why::UndecodableStart:
            return "先頭のバイトが " + EncodingWords(encoding) +
                   " として読めないため、照合されません";
        case DeadRow::Why::ShadowedByEarlier:
            return std::to_string(d.byLine) + " 行目が先に一致します";
        case DeadRow::Why::AfterSingleComma:
            return std::to_string(d.byLine) + " 行目の「,」だけの行が先に一致します";
    }
    return {};
}

}  // namespace

std::string CheckReport(const Dictionary& dic) {
    const LoadReport& report = dic.Report();
    const std::string& name = report.file;
    const auto at = [&](std::size_t line) { return name + ":" + std::to_string(line) + ": "; };
    std::string out = name + ": 文字コード " + EncodingWords(report.encoding) + "\n";
    for (const DamagedLine& d : report.damaged)
        out += at(d.line) + "読めない行: ファイルの " +
               UndecodableByteWords(d.firstBadByte, report.encoding) + "\n";
    for (std::size_t line : report.cutLines)
        out += at(line) + "注意: 広島弁の側は " + std::to_string(Dictionary::kMaxDialectLength) +
               " 文字までで、その先は使われません\n";
    const auto& rows = dic.DicTable();
    // Row i is reported as line i + 1, since lines count from 1. The test is strict: a source of
    // 64 units passes, one of 65 is noted.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].SourceText.size() > kLongSource)
            out += at(i + 1) + "注意: 元の語が " + std::to_string(rows[i].SourceText.size()) +
                   " 文字あります。" + std::to_string(kLongSource) +
                   " 文字を超える元の語は変換を遅くします\n";
    const auto dead = FindDeadRows(dic);
    for (const DeadRow& d : dead)
        out += at(d.line) + "使われない行: " + DescribeDead(d, report.encoding) + "\n";
    if (dic.DicCount() == 0) out += name + ": 行がありません。この辞書では何も変換されません\n";
    out += name + ": " + std::to_string(dic.DicCount()) + " 行, 使われない行 " +
           std::to_string(dead.size()) + ", 読めない行 " + std::to_string(report.damaged.size()) +
           "\n";
    return out;
}

// The first condition met decides: a dictionary with both undecodable lines and dead rows returns
// 5 (kDamagedDictionary), and its dead rows show only in the report.
int CheckStatus(const Dictionary& dic) {
    if (dic.DicCount() == 0) return kEmptyDictionary;
    if (!dic.UndecodableLines().empty()) return kDamagedDictionary;
    return FindDeadRows(dic).empty() ? kOk : kDeadRows;
}

}  // namespace sorivant::cli
