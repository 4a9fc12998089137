// The words of a dictionary's rows from its row map (X.rows.tsv beside X.dic):
// the columns LEMMA, POS and REGISTER, found by the names in its header line
// ("# ROW	SOURCE	LEMMA	POS	REGISTER"), so a map without some of them
// still gives what it has.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "analysis/RowWord.h"

namespace sorivant::analysis {

// One RowWord per row, in order; nullopt when the text is not a map of
// exactly rows rows (a row out of order, cells that are not UTF-8, a register
// that is not casual, polite or written), so such a dictionary is read with
// the rule on word boundaries alone.
std::optional<std::vector<RowWord>> ParseRowMapWords(std::string_view tsv, std::size_t rows);

}  // namespace sorivant::analysis
