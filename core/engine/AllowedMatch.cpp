/*
 * Picks the row for one place by merging two lists in file order: the dictionary rows matching
 * there and the forms the filter offers.
 */
#include "core/engine/AllowedMatch.h"

#include <algorithm>

#include "core/dictionary/PrefixIndex.h"

namespace sorivant {

AllowedMatch::Choice AllowedMatch::Find(std::u16string_view text, std::size_t at) {
    rows_.clear();
    dic_.Index().VisitPrefixes(text.substr(at), [&](std::uint32_t row) {
        for (; row != PrefixIndex::kNoRow; row = dic_.NextWithSameSource(row)) rows_.push_back(row);
    });
    std::sort(rows_.begin(), rows_.end());
    forms_.clear();
    if (filter_.MayOfferAt(text[at])) {
        filter_.OfferForms(at, forms_);
        std::sort(forms_.begin(), forms_.end(),
                  [](const RowForm& a, const RowForm& b) { return a.row < b.row; });
    }
    const std::vector<DicRow>& table = dic_.DicTable();
    auto form = forms_.begin();
    for (const std::uint32_t row : rows_) {
        // The offered form wins once the scan passes its row: with rows 3 and 7 and a form at 5, a
        // refused 3 yields the form, and 7 is not asked.
        if (form != forms_.end() && form->row < row) return {form->row, form->form};
        if (filter_.Allows(row, at, table[row].SourceText.size())) return {row, &table[row]};
    }
    if (form != forms_.end()) return {form->row, form->form};
    return {PrefixIndex::kNoRow, nullptr};
}

}  // namespace sorivant
