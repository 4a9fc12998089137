// The row map beside a shipped dictionary (X.rows.tsv beside X.dic): for each
// row, the data/source file and line that produced it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorivant {

class RowMap {
  public:
    // The source of each row, in dictionary order ("hiroshima/phrases.tsv:12").
    explicit RowMap(std::vector<std::u16string> sources) : sources_(std::move(sources)) {}
    const std::u16string& SourceOf(std::size_t row) const { return sources_[row]; }
    std::size_t size() const { return sources_.size(); }

  private:
    std::vector<std::u16string> sources_;
};

// Parses a row map (UTF-8). Empty (no rows) when the text is not one: a row out
// of order, a line without its columns, bytes that are not UTF-8.
RowMap ParseRowMap(std::string_view text);

}  // namespace sorivant
