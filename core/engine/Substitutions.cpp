/*
 * Walks a text from left to right and records each place where a dictionary row replaces
 * something. At each place Find asks the dictionary, or the filter when there is one, for a row,
 * then moves past its source or by a single unit. Pass moves the position, line and column along,
 * so every consumed unit must go through it exactly once. Those counters outlive a call, which
 * lets the next part carry on where the last one stopped.
 */
#include "core/engine/Substitutions.h"

#include <algorithm>
#include <optional>

#include "core/codecs/Cp932.h"
#include "core/dictionary/PrefixIndex.h"
#include "core/engine/AllowedMatch.h"

namespace sorivant {

void SubstitutionFinder::Pass(std::u16string_view units) {
    for (const char16_t c : units) {
        if (c == u'\n' && afterCr_) {
            afterCr_ = false;  // the CR before it ended the line
        } else if (c == u'\n' || c == u'\r') {
            ++line_;
            column_ = 1;
            afterCr_ = c == u'\r';
        } else {
            ++column_;
            afterCr_ = false;
        }
    }
    position_ += units.size();
}

std::size_t SubstitutionFinder::Find(std::u16string_view part, std::size_t until,
                                     std::vector<Substitution>& found) {
    const std::vector<DicRow>& rows = dic_.DicTable();
    until = std::min(until, part.size());
    std::size_t pos = 0;
    std::optional<AllowedMatch> allowed;
    if (filter_ != nullptr) {
        filter_->Start(part);
        filter_->KeepHeldBack(heldBack_ != nullptr ? &held_ : nullptr);
        allowed.emplace(dic_, *filter_);
    }
    // The row found at pos and its form there.
    auto firstMatch = [&]() -> AllowedMatch::Choice {
        if (!allowed) {
            const auto row = dic_.FindFirstMatch(part.substr(pos));
            if (!row) return {PrefixIndex::kNoRow, nullptr};
            return {static_cast<std::uint32_t>(*row), &rows[*row]};
        }
        // This returns before held_ is cleared or read, so such a place adds nothing to heldBack_.
        if (!IsDoubleByteChar(part[pos])) return {PrefixIndex::kNoRow, nullptr};
        held_.clear();
        const AllowedMatch::Choice choice = allowed->Find(part, pos);
        if (heldBack_ != nullptr)
            for (const HeldBack& h : held_)
                heldBack_->push_back({position_ + 1, line_, column_, h.row + 1, h.reason});
        return choice;
    };
    while (pos < until) {
        const AllowedMatch::Choice choice = firstMatch();
        // A row with an empty dialect text counts as no match: only one unit is passed, not its
        // source, so another row may still match at the next unit.
        if (choice.form == nullptr || choice.form->DialectText.empty()) {
            Pass(part.substr(pos, 1));
            ++pos;
            continue;
        }
        // Recorded before Pass, while the counters still stand at the first unit of the source.
        found.push_back({position_ + 1, line_, column_, std::size_t{choice.row} + 1});
        const std::size_t length = choice.form->SourceText.size();
        Pass(part.substr(pos, length));
        pos += length;
    }
    // With until 5, a source of 3 units found at 4 gives 7; the next part must begin there.
    return pos;
}

std::vector<Substitution> FindSubstitutions(const Dictionary& dic, std::u16string_view text,
                                            CandidateFilter* filter) {
    std::vector<Substitution> found;
    SubstitutionFinder(dic, filter).Find(text, text.size(), found);
    return found;
}

}  // namespace sorivant
