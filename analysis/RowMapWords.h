// The words of a dictionary's rows from its row map's LEMMA, POS and
// REGISTER cells.
#pragma once

#include <optional>
#include <vector>

#include "analysis/RowWord.h"
#include "core/dictionary/RowMap.h"

namespace sorivant::analysis {

// One RowWord per row, in order; nullopt when the map does not describe
// exactly rows rows, or a cell is not one (a lemma that is not UTF-8, a
// register that is not casual, polite or written), so such a dictionary is
// read with the rule on word boundaries alone.
std::optional<std::vector<RowWord>> RowMapWords(const RowMap& map, std::size_t rows);

}  // namespace sorivant::analysis
