#include "analysis/RowMapWords.h"

#include <array>
#include <string>

namespace sorivant::analysis {
namespace {

std::vector<std::string_view> Cells(std::string_view line) {
    std::vector<std::string_view> cells;
    for (;;) {
        const std::size_t tab = line.find('\t');
        cells.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return cells;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

std::optional<std::vector<RowWord>> ParseRowMapWords(std::string_view tsv, std::size_t rows) {
    // Columns by name; the first four are fixed where a map has no header.
    std::array<std::size_t, 3> column{2, 3, std::string_view::npos};  // LEMMA, POS, REGISTER
    std::vector<RowWord> words;
    words.reserve(rows);
    std::size_t at = 0;
    while (at < tsv.size()) {
        std::size_t end = tsv.find('\n', at);
        if (end == std::string_view::npos) end = tsv.size();
        std::string_view line = tsv.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.front() == '#') {
            line.remove_prefix(1);
            if (line.starts_with(' ')) line.remove_prefix(1);
            const auto names = Cells(line);
            if (names.empty() || names[0] != "ROW") continue;
            column.fill(std::string_view::npos);
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == "LEMMA") column[0] = i;
                if (names[i] == "POS") column[1] = i;
                if (names[i] == "REGISTER") column[2] = i;
            }
            continue;
        }
        const auto cells = Cells(line);
        if (cells[0] != std::to_string(words.size() + 1)) return std::nullopt;
        auto cell = [&](std::size_t i) { return i < cells.size() ? cells[i] : std::string_view{}; };
        auto word = ParseRowWord(cell(column[0]), cell(column[1]), cell(column[2]));
        if (!word) return std::nullopt;
        words.push_back(std::move(*word));
    }
    if (words.size() != rows) return std::nullopt;
    return words;
}

}  // namespace sorivant::analysis
