/*
 * Parses a row map's cells into words, all or nothing, so that word r of the result belongs to row
 * r.
 */
#include "analysis/RowMapWords.h"

namespace sorivant::analysis {

std::optional<std::vector<RowWord>> RowMapWords(const RowMap& map, std::size_t rows) {
    if (map.size() != rows) return std::nullopt;
    std::vector<RowWord> words;
    words.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        auto word = ParseRowWord(map[r].lemma, map[r].pos, map[r].registers, map[r].lineEnd);
        // One bad row rejects the whole map; skipping it would shift the later words onto the
        // wrong rows.
        if (!word) return std::nullopt;
        words.push_back(std::move(*word));
    }
    return words;
}

}  // namespace sorivant::analysis
