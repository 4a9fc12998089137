#include "core/engine/Substitutions.h"

namespace sorivant {

std::vector<Substitution> FindSubstitutions(const Dictionary& dic, std::u16string_view text) {
    std::vector<Substitution> found;
    const std::vector<DicRow>& DicTable = dic.DicTable();
    std::size_t line = 1, lineStart = 0;
    std::size_t pos = 0;
    // Line starts are tracked over every character, replaced or not.
    std::size_t scanned = 0;
    auto advanceLinesTo = [&](std::size_t to) {
        for (; scanned < to; ++scanned) {
            const char16_t c = text[scanned];
            if (c == u'\n' ||
                (c == u'\r' && (scanned + 1 >= text.size() || text[scanned + 1] != u'\n'))) {
                ++line;
                lineStart = scanned + 1;
            }
        }
    };
    while (pos < text.size()) {
        const auto row = dic.FindFirstMatch(text.substr(pos));
        if (!row || DicTable[*row].DialectText.empty()) {
            ++pos;
            continue;
        }
        advanceLinesTo(pos);
        found.push_back({pos + 1, line, pos - lineStart + 1, *row});
        pos += DicTable[*row].SourceText.size();
    }
    return found;
}

}  // namespace sorivant
