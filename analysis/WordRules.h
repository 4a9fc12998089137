// The three questions the analysis answers about a row at a place of a line:
// does its change start and end between words, is its word the one read
// there, and does the sentence's register allow it.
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

// The register of the sentence of line.text[from, to), read from its words.
Register SentenceRegister(const ReadLine& line, std::size_t from, std::size_t to);

// Where the sentence that begins at from ends: after 。！？ and the closing
// brackets and stops that follow, or at the end of the line.
std::size_t SentenceEnd(std::u16string_view line, std::size_t from);

}  // namespace sorivant::analysis
