// The register of every place of a line: each sentence, and each quotation
// in 「」 on its own, read from its words.
#pragma once

#include <vector>

#include "analysis/RowWord.h"
#include "analysis/WordRules.h"

namespace sorivant::analysis {

// One register per UTF-16 unit of line.text. A sentence (cut after 。！？) is
// formal where keigo stands (ございます, いたす, おります, 伺う, いただく, 申す,
// 存じる), else polite where です, ます or ください stand, else casual where a
// spoken marker does (a sentence-final particle, ！ or ？, a contraction or a
// particle said short: てる, じゃ, なきゃ, けど, って; ん before だ, an
// interjection, an imperative or an invitation, a colloquial pronoun or
// adverb), else written where である, ～ず, べき or せよ do. A sentence with
// none of these takes the register of the nearest marked sentence beside it
// (the earlier on a tie) at its own level, the text outside quotations or
// the same quotation; with none beside it, it is written where it reads as
// report or narration (a term in Latin letters, a サ変 noun made a verb, the
// passive; ending in a noun or, outside quotations, in the past), else casual.
std::vector<Register> SentenceRegisters(const ReadLine& line);

}  // namespace sorivant::analysis
