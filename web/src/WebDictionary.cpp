/*
 * Converts text with one dictionary and places each substitution in both input and output. Convert
 * and Mark work from dic_ alone. The row map only tells which source line a row came from.
 */
#include "web/src/WebDictionary.h"

#include "core/engine/ConversionEngine.h"
#include "core/engine/Substitutions.h"

namespace sorivant::web {

bool WebDictionary::SetRowMap(const std::string& text) {
    RowMap map = ParseRowMap(text);
    const bool fits = map.size() == dic_->DicCount();
    // A map of the wrong size also drops any earlier one, so rows_ is either empty or as long as
    // the dictionary.
    rows_ = fits ? std::move(map) : RowMap({});
    return fits;
}

std::u16string WebDictionary::OriginOf(std::size_t row) const {
    return row < rows_.size() ? rows_.SourceOf(row) : std::u16string();
}

std::u16string WebDictionary::Convert(const std::u16string& text) const {
    return ConvertText(dic_, text);
}

std::vector<MarkedSubstitution> WebDictionary::Mark(std::u16string_view text) const {
    const std::vector<DicRow>& rows = dic_->DicTable();
    std::vector<MarkedSubstitution> marks;
    std::size_t in = 0, out = 0;
    for (const Substitution& s : FindSubstitutions(*dic_, text)) {
        const std::size_t start = s.position - 1;
        // Needs matches in ascending order without overlap, or this unsigned difference wraps.
        // With "ab" becoming "xyz" in "cabd", start is 1, the mark is 1-3 in and 1-4 out, and the
        // next gap counts from 3.
        out += start - in;  // copied unchanged
        const DicRow& r = rows[s.dictionaryLine - 1];
        marks.push_back({static_cast<std::uint32_t>(start),
                         static_cast<std::uint32_t>(start + r.SourceText.size()),
                         static_cast<std::uint32_t>(out),
                         static_cast<std::uint32_t>(out + r.DialectText.size()),
                         static_cast<std::uint32_t>(s.line), static_cast<std::uint32_t>(s.column),
                         static_cast<std::uint32_t>(s.dictionaryLine)});
        in = start + r.SourceText.size();
        out += r.DialectText.size();
    }
    return marks;
}

}  // namespace sorivant::web
