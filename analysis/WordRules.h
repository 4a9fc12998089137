// Two of the questions the analysis answers about a row at a place of a
// line: does its change start and end between words, and is its word the one
// read there (the third, the register, is SentenceRegisters').
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "analysis/Morpheme.h"
#include "analysis/RowWord.h"

namespace sorivant::analysis {

struct ReadLine {
    std::u16string_view text;
    const std::vector<Morpheme>& morphemes;
};

// Whether replacing line.text[start, start + source.size()) by dialect
// changes the inside of a word. Only the part the row really alters counts
// (き and かった of きなかった → きんかった stay), and a change may start inside
// an inflecting word after its invariant stem (ありゃ, 起きんかった, 寒うて).
bool ChangesInsideWord(const ReadLine& line, std::size_t start, std::u16string_view source,
                       std::u16string_view dialect);

// Whether a word read over [start, end) is the row's word: its lemma as
// written, in another spelling with the same reading, or in a guise IPAdic
// files apart (間違う for 違う, 近く as a noun, 持てる for 持つ), with the
// row's part of speech. lemmaReading is the reading of row.lemma in katakana.
bool IsRowWord(const ReadLine& line, std::size_t start, std::size_t end, const RowWord& row,
               std::u16string_view lemmaReading);

}  // namespace sorivant::analysis
