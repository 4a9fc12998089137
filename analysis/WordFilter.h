// The conversion that reads words: a CandidateFilter that lets a row replace
// text only where MeCab reads it as fitting. Each line is read once, when
// the scan first asks about a place in it; a very long line is read in
// pieces cut after a sentence, so memory and the time of one question stay
// bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/MorphemeReader.h"
#include "analysis/RowWords.h"
#include "core/dictionary/Dictionary.h"
#include "core/engine/CandidateFilter.h"

namespace sorivant::analysis {

class WordFilter final : public CandidateFilter {
  public:
    // The longest piece of a line read at once, in UTF-16 units.
    static constexpr std::size_t kMostRead = 4096;

    // words holds one entry per row of dic, or is null for a dictionary
    // without a row map, which gets the rule on word boundaries alone.
    // Throws AnalysisError when the analyser cannot start.
    WordFilter(DictionaryPtr dic, RowWordsPtr words);

    void KeepHeldBack(std::vector<HeldBack>* heldBack) override { heldBack_ = heldBack; }

    void Start(std::u16string_view text) override;
    bool Allows(std::uint32_t row, std::size_t pos, std::size_t length) override;
    // The line-end forms of the row map (だ → じゃ for だ。 → じゃ。) where a
    // line end ends the sentence.
    bool MayOfferAt(char16_t c) const override { return words_ && words_->MayEndLineWith(c); }
    void OfferForms(std::size_t pos, std::vector<RowForm>& out) override;

  private:
    // Whether row may replace text at pos as form says.
    bool Judge(std::uint32_t row, std::size_t pos, const DicRow& form);
    void ReadPieceAt(std::size_t pos);
    Register RegisterAt(std::size_t local);
    bool AtLineEnd(std::size_t end) const;
    bool Refuse(std::size_t pos, std::uint32_t row, HeldBackReason reason);

    DictionaryPtr dic_;
    RowWordsPtr words_;
    MorphemeReader reader_;
    std::vector<HeldBack>* heldBack_ = nullptr;

    std::u16string_view text_;
    // For the line-end forms: the line [lineFrom_, lineTo_) asked about last
    // (from the place asked), and where its text ends before blanks.
    std::size_t lineFrom_ = 0, lineTo_ = 0, contentEnd_ = 0;
    std::size_t pieceStart_ = 0, pieceEnd_ = 0;  // the piece read, [start, end) of text_
    bool pieceRead_ = false;
    const std::vector<Morpheme>* morphemes_ = nullptr;
    // The register of each unit of the piece, read when first asked for.
    std::vector<Register> registers_;
    bool registersRead_ = false;
};

}  // namespace sorivant::analysis
