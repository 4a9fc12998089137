#include "core/engine/AllowedMatch.h"

#include <algorithm>

#include "core/dictionary/PrefixIndex.h"

namespace sorivant {

std::uint32_t AllowedMatch::Find(std::u16string_view text, std::size_t at) {
    rows_.clear();
    dic_.Index().VisitPrefixes(text.substr(at), [&](std::uint32_t row) {
        for (; row != PrefixIndex::kNoRow; row = dic_.NextWithSameSource(row)) rows_.push_back(row);
    });
    std::sort(rows_.begin(), rows_.end());
    const std::vector<DicRow>& table = dic_.DicTable();
    for (const std::uint32_t row : rows_)
        if (filter_.Allows(row, at, table[row].SourceText.size())) return row;
    return PrefixIndex::kNoRow;
}

}  // namespace sorivant
