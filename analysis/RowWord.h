// What the row map says of a row's word: its lemma and part of speech as
// IPAdic writes them, the registers it belongs to, and whether it applies
// only where a sentence ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/dictionary/Dictionary.h"

namespace sorivant::analysis {

// A sentence's register, read from its words; a row's registers are a set of them.
enum Register : std::uint8_t {
    kCasual = 1,   // plain speech: だ, sentence-final particles, contractions
    kPolite = 2,   // です・ます
    kWritten = 4,  // である, ～ず, べき, and plain report prose and narration
    // Keigo (ございます, いたします, 伺う): a sentence's register only, which
    // no row belongs to; it allows guards alone.
    kFormal = 8,
};

struct RowWord {
    std::u16string lemma;    // empty when the map gives none
    std::string pos1, pos2;  // UTF-8, "名詞" and "サ変接続"; empty when the map gives none
    std::uint8_t registers = 0;  // 0: any
    // For a row ending in 。, the row as it stands where a line end ends the
    // sentence instead (だ。 → じゃ。 is だ → じゃ there); none when empty.
    DicRow lineEnd;
};

// A row's word from its row map cells (UTF-8): LEMMA, POS ("名詞,サ変接続"),
// REGISTER (empty, or a comma-separated subset of casual, polite, written)
// and LINE_END ("だ,じゃ": source, a comma, dialect). nullopt when a cell is
// not UTF-8, names another register, or a line-end form has no comma.
std::optional<RowWord> ParseRowWord(std::string_view lemma, std::string_view pos,
                                    std::string_view registers, std::string_view lineEnd = {});

}  // namespace sorivant::analysis
