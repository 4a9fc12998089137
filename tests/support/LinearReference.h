// The plain row-by-row scan that the indexed engine must reproduce exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/codecs/Cp932.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant::test {

// Converts text by trying the dictionary rows in table order at each position, so row order and
// not match length decides. With "ですね" listed before "です", a text starting "ですね" takes the first;
// in the other order "です" wins and "ね" is looked up next. LinearConvertAsking runs the same scan
// with a veto on each match.
inline std::u16string LinearConvert(const std::vector<DicRow>& DicTable,
                                    std::u16string_view SrcText) {
    std::u16string DstText;
    std::size_t pos = 0;
    while (pos < SrcText.size()) {
        const char16_t c = SrcText[pos];
        std::u16string_view WorkLine;
        std::size_t k = 0;
        if (IsDoubleByteChar(c)) {
            for (const DicRow& row : DicTable) {
                k = row.SourceText.size();
                if (SrcText.substr(pos, k) == row.SourceText) {
                    WorkLine = row.DialectText;
                    break;
                }
            }
        }
        // The first matching row ends the search even if its DialectText is empty; the one
        // character is then copied and later rows are not tried.
        if (!WorkLine.empty()) {
            DstText += WorkLine;
            pos += k;
        } else {
            DstText.push_back(c);
            ++pos;
        }
    }
    return DstText;
}

// The same scan asking allows(row, position) before it takes a matching row,
// row 0-based, as the engine asks a candidate filter.
template <class Allows>
std::u16string LinearConvertAsking(const std::vector<DicRow>& DicTable, std::u16string_view SrcText,
                                   Allows&& allows) {
    std::u16string DstText;
    for (std::size_t pos = 0; pos < SrcText.size();) {
        const DicRow* hit = nullptr;
        if (IsDoubleByteChar(SrcText[pos]))
            for (std::uint32_t r = 0; r < DicTable.size() && hit == nullptr; ++r)
                if (SrcText.substr(pos, DicTable[r].SourceText.size()) == DicTable[r].SourceText &&
                    allows(r, pos))
                    hit = &DicTable[r];
        if (hit != nullptr && !hit->DialectText.empty()) {
            DstText += hit->DialectText;
            pos += hit->SourceText.size();
        } else {
            DstText.push_back(SrcText[pos++]);
        }
    }
    return DstText;
}

}  // namespace sorivant::test
