// The words of a dictionary's rows, one per row, with the reading of each
// lemma; built once for a dictionary and shared by every conversion of it.
#pragma once

#include <memory>
#include <string>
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

  private:
    std::vector<RowWord> words_;
    std::vector<std::u16string> readings_;
};

using RowWordsPtr = std::shared_ptr<const RowWords>;

}  // namespace sorivant::analysis
