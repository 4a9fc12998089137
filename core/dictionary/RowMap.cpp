/*
 * Parses tab-separated text into the entries of a RowMap. Lines starting with '#' are skipped,
 * except a header whose first cell is ROW, which sets where the later cells are looked up. The
 * result is all or nothing: one bad row gives an empty map.
 */
#include "core/dictionary/RowMap.h"

#include <array>
#include <string>

#include "core/codecs/Utf8.h"

namespace sorivant {
namespace {

std::vector<std::string_view> Cells(std::string_view line) {
    std::vector<std::string_view> cells;
    // There is at least one cell, even for an empty line, so names[0] below exists.
    for (;;) {
        const std::size_t tab = line.find('\t');
        cells.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return cells;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

RowMap ParseRowMap(std::string_view text) {
    constexpr std::size_t kNone = std::string_view::npos;
    // LEMMA, POS, REGISTER, LINE_END; a map without a header has the first
    // two where the generator has always put them.
    std::array<std::size_t, 4> column{2, 3, kNone, kNone};
    std::vector<RowMapEntry> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.front() == '#') {
            line.remove_prefix(1);
            while (line.starts_with(' ')) line.remove_prefix(1);
            const auto names = Cells(line);
            if (names[0] != "ROW") continue;
            // A column the header leaves out then reads as empty instead of from its default
            // position.
            column.fill(kNone);
            for (std::size_t i = 2; i < names.size(); ++i) {
                if (names[i] == "LEMMA") column[0] = i;
                if (names[i] == "POS") column[1] = i;
                if (names[i] == "REGISTER") column[2] = i;
                if (names[i] == "LINE_END") column[3] = i;
            }
            continue;
        }
        const auto cells = Cells(line);
        // Rows must count up from 1 without gaps: after two rows, only "3" is accepted, not "4" or
        // "03".
        if (cells.size() < 3 || cells[0] != std::to_string(rows.size() + 1)) return RowMap({});
        auto source = DecodeUtf8(cells[1]);
        if (!source) return RowMap({});
        // Yields an empty string for a short row and for kNone, which is larger than any cell
        // count.
        auto cell = [&](std::size_t i) {
            return i < cells.size() ? std::string(cells[i]) : std::string();
        };
        rows.push_back({std::move(*source), cell(column[0]), cell(column[1]), cell(column[2]),
                        cell(column[3])});
    }
    return RowMap(std::move(rows));
}

}  // namespace sorivant
