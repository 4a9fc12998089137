// The conversion that reads words, for one dictionary: its rows' words,
// read once from the row map beside it, and a filter for each conversion.
// Shared by every thread converting with that dictionary; each filter is
// one thread's.
#pragma once

#include <memory>

#include "analysis/RowWords.h"
#include "analysis/WordFilter.h"
#include "core/dictionary/Dictionary.h"
#include "core/dictionary/RowMap.h"

namespace sorivant::analysis {

class WordReading {
  public:
    // rowMap is the row map beside the dictionary, or an empty one; a map
    // that does not describe the dictionary's rows is left aside, and the
    // dictionary gets the rule on word boundaries alone. Throws AnalysisError
    // when the analyser cannot start.
    WordReading(DictionaryPtr dic, const RowMap& rowMap);

    std::unique_ptr<WordFilter> NewFilter() const;
    const DictionaryPtr& Dic() const { return dic_; }
    // Whether the rows' words and registers are known.
    bool KnowsRowWords() const { return words_ != nullptr; }

  private:
    DictionaryPtr dic_;
    RowWordsPtr words_;
};

using WordReadingPtr = std::shared_ptr<const WordReading>;

}  // namespace sorivant::analysis
