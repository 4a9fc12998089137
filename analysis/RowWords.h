// The words of a dictionary's rows, one per row, with the reading of each
// lemma; built once for a dictionary and shared by every conversion of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/RowWord.h"

namespace sorivant::analysis {

class MorphemeReader;

class RowWords {
  public:
    // reader reads each lemma once for its reading.
    RowWords(std::vector<RowWord> words, MorphemeReader& reader);

    std::size_t size() const { return words_.size(); }
    const RowWord& operator[](std::size_t row) const { return words_[row]; }
    const std::u16string& LemmaReading(std::size_t row) const { return readings_[row]; }

    // Whether the line-end form of some row starts with c.
    bool MayEndLineWith(char16_t c) const { return lineEndStarts_[c]; }
    // The rows, in file order, whose line-end form starts with c.
    const std::vector<std::uint32_t>& LineEndRows(char16_t c) const;
    // The length of the longest line-end form's source, in UTF-16 units.
    std::size_t LongestLineEnd() const { return longestLineEnd_; }

  private:
    std::vector<RowWord> words_;
    std::vector<std::u16string> readings_;
    std::vector<bool> lineEndStarts_ = std::vector<bool>(0x10000);
    std::unordered_map<char16_t, std::vector<std::uint32_t>> lineEndRows_;
    std::size_t longestLineEnd_ = 0;
};

using RowWordsPtr = std::shared_ptr<const RowWords>;

}  // namespace sorivant::analysis
