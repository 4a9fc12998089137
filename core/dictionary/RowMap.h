// The row map beside a shipped dictionary (X.rows.tsv beside X.dic): for each
// row, the data/source file and line that produced it, and the word it
// stands for as the analysis reads words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorivant {

struct RowMapEntry {
    std::u16string source;  // "hiroshima/phrases.tsv:12"
    // The LEMMA, POS, REGISTER and LINE_END cells as written (UTF-8), empty
    // where the map has none.
    std::string lemma, pos, registers, lineEnd;
};

class RowMap {
  public:
    explicit RowMap(std::vector<RowMapEntry> rows) : rows_(std::move(rows)) {}
    // The source of each row, in dictionary order.
    const std::u16string& SourceOf(std::size_t row) const { return rows_[row].source; }
    const RowMapEntry& operator[](std::size_t row) const { return rows_[row]; }
    std::size_t size() const { return rows_.size(); }

  private:
    std::vector<RowMapEntry> rows_;
};

// Parses a row map (UTF-8): "# ROW	SOURCE	LEMMA	POS	REGISTER	LINE_END" heads it,
// and the columns after SOURCE are found by those names, so a map without
// some of them still gives the rest. Empty (no rows) when the text is not
// one: a row out of order, a line without its columns, bytes that are not UTF-8.
RowMap ParseRowMap(std::string_view text);

}  // namespace sorivant
