// The register of every place of a line: each sentence, and each quotation
// in 「」 on its own, read from its words.
#pragma once

#include <vector>

#include "analysis/RowWord.h"
#include "analysis/WordRules.h"

namespace sorivant::analysis {

// One register per UTF-16 unit of line.text. A sentence (cut after 。！？) is
// formal where keigo stands (ございます, いたす, おります, 伺う, いただく, 申す,
// 存じる), else polite where です, ます or お～ください stand, else casual where a
// spoken marker does (a sentence-final particle, ！ or ？, a contraction or a
// particle said short: てる, じゃ, なきゃ, けど, って; ん before だ, an
// interjection, an imperative or an invitation, a colloquial pronoun); a
// request with ～てください or a guess with でしょう is casual where a word of
// speech stands beside it, else polite; written where である, ～ず, べき or
// せよ stand. A sentence with none of these leans by WrittenLean; unless it
// leans strongly, it takes the register of the nearest marked sentence beside
// it (the earlier on a tie) at its own level, the text outside quotations or
// the same quotation. A quotation of a mere term is read with its sentence.
std::vector<Register> SentenceRegisters(const ReadLine& line);

}  // namespace sorivant::analysis
