// How a sentence that shows no marker of its register (no です・ます, no
// keigo, no final particle or contraction, no である) leans: towards written
// prose (news, manuals, essays, narration) or towards speech. One table of
// weighted cues, summed.
#pragma once

#include <string_view>
#include <vector>

#include "analysis/Morpheme.h"

namespace sorivant::analysis {

// A sentence's own words (not those of a quotation inside it), in the line
// they were read from.
struct SentenceWords {
    std::u16string_view line;
    const std::vector<const Morpheme*>& words;
    bool quoted;        // it stands inside 「」, said by someone
    bool quotesTerm;    // it quotes a mere term: 「保存」を押す
    bool quotesSpeech;  // it quotes someone's words: 「もう帰ろう」と言った
};

// The sum of the weights of the cues that hold: above zero the sentence
// reads as written prose, zero or below as speech.
int WrittenLean(const SentenceWords& sentence);

// Whether text holds a letter of the Latin alphabet.
bool HasLatin(std::u16string_view text);

// Words of speech whatever else a sentence holds: すごく, やっぱ, ちゃんと,
// 全然, めっちゃ, マジ, family terms said to someone (お母さん), いい for よい,
// みたい, っぽい, らしい, ～ちゃん.
bool SpokenWord(const Morpheme& m);

}  // namespace sorivant::analysis
