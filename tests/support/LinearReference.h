// The plain row-by-row scan that the indexed engine must reproduce exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/codecs/Cp932.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant::test {

// Scans left to right and, where a double-byte character stands, tries the rows in table order.
// The first match wins even if a later row is longer: with です above ですね, ですね becomes the dialect
// text of です followed by ね.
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
        // A matching row with empty dialect text counts as no match: the character is copied and
        // the scan moves on by one, not by k.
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

}  // namespace sorivant::test
