#include "core/engine/DeadRows.h"

#include "core/codecs/Cp932.h"

namespace sorivant {
namespace {

bool IsDamaged(const Dictionary& dic, std::size_t line) {
    for (const DamagedLine& d : dic.UndecodableLines())
        if (d.line == line) return true;
    return false;
}

}  // namespace

std::vector<DeadRow> FindDeadRows(const Dictionary& dic) {
    std::vector<DeadRow> dead;
    const auto& rows = dic.DicTable();
    std::size_t firstComma = 0;  // 1-based line of the first "," row
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::u16string& src = rows[i].SourceText;
        if (src.empty()) {
            if (firstComma != 0)
                dead.push_back({i + 1, DeadRow::Why::AfterSingleComma, firstComma});
            else
                firstComma = i + 1;
            continue;
        }
        // The first match for the row's own source is the earliest row that
        // is a prefix of it; if that is not the row itself, it always wins.
        const auto first = dic.FindFirstMatch(src);
        if (first && *first < i) {
            const bool afterComma = rows[*first].SourceText.empty();
            dead.push_back(
                {i + 1,
                 afterComma ? DeadRow::Why::AfterSingleComma : DeadRow::Why::ShadowedByEarlier,
                 *first + 1});
        } else if (!IsDoubleByteChar(src[0])) {
            dead.push_back({i + 1,
                            src[0] == kReplacementChar && IsDamaged(dic, i + 1)
                                ? DeadRow::Why::UndecodableStart
                                : DeadRow::Why::SingleByteStart,
                            0});
        }
    }
    return dead;
}

}  // namespace sorivant
