/*
 * Decides whether a row may replace text at a place, from the morphemes and the register found
 * there. Start sets the text and must come before any question about it. Allows and OfferForms
 * both end in Judge, which has ReadPieceAt analyse the surrounding piece and RegisterAt work out
 * its registers only when a test needs them. Positions from outside count from the start of the
 * text, while morphemes and registers count from the start of the piece.
 */
#include "analysis/WordFilter.h"

#include <algorithm>

#include "analysis/SentenceRegisters.h"
#include "analysis/WordRules.h"

namespace sorivant::analysis {
namespace {

bool IsLineEnd(char16_t c) { return c == u'\n' || c == u'\r'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }
bool IsStop(char16_t c) { return c == u'。' || c == u'！' || c == u'？'; }

}  // namespace

WordFilter::WordFilter(DictionaryPtr dic, RowWordsPtr words)
    : dic_(std::move(dic)), words_(std::move(words)) {
    // Rows index words_ directly, so a count that differs from the dictionary's drops the map and
    // leaves the word boundary rule alone.
    if (words_ && words_->size() != dic_->DicCount()) words_.reset();
}

// Only the view is kept, so the characters must outlive the questions asked about them.
void WordFilter::Start(std::u16string_view text) {
    text_ = text;
    lineFrom_ = lineTo_ = 0;
    pieceRead_ = false;
    morphemes_ = nullptr;
}

void WordFilter::ReadPieceAt(std::size_t pos) {
    if (pieceRead_ && pieceStart_ <= pos && pos < pieceEnd_) return;
    std::size_t start = pos;
    if (pieceRead_ && pos >= pieceEnd_) {
        // The scan runs left to right: the next piece follows the last one.
        start = pieceEnd_;
        // Starts after the last line end before pos; with none between, the same line goes on
        // exactly where the last piece was cut.
        for (std::size_t i = pieceEnd_; i < pos; ++i)
            if (IsLineEnd(text_[i])) start = i + 1;
    } else {
        // A first question, or one to the left of the piece, looks back for the line's start, but
        // no further than kMostRead units.
        const std::size_t floor = pos > kMostRead ? pos - kMostRead : 0;
        while (start > floor && !IsLineEnd(text_[start - 1])) --start;
    }
    std::size_t end = start;
    for (;;) {
        const std::size_t limit = std::min(text_.size(), start + kMostRead);
        end = start;
        while (end < limit && !IsLineEnd(text_[end])) ++end;
        // A line of exactly kMostRead units is not cut. In one of 5000 units whose last 。 in reach
        // is at offset 4000, the piece is [0, 4001) and the next starts at 4001.
        if (end == limit && limit < text_.size() && !IsLineEnd(text_[limit])) {
            // Too long a line: cut after its last sentence in reach, or
            // between two characters.
            std::size_t cut = end;
            for (std::size_t i = end; i > start + 1; --i)
                if (IsStop(text_[i - 1])) {
                    cut = i;
                    break;
                }
            // A low surrogate at the cut would part a pair, so the whole pair goes to the next
            // piece.
            if (cut == end && text_[cut] >= 0xDC00 && text_[cut] < 0xE000) --cut;
            end = cut;
        }
        // A cut may fall before pos; then the loop moves on to the following piece.
        if (pos < end) break;
        start = end;
        while (start < pos && IsLineEnd(text_[start])) ++start;
    }
    pieceStart_ = start;
    pieceEnd_ = end;
    pieceRead_ = true;
    morphemes_ = &reader_.Read(text_.substr(start, end - start));
    // registers_ still describes the previous piece until RegisterAt fills it again.
    registersRead_ = false;
}

Register WordFilter::RegisterAt(std::size_t local) {
    if (!registersRead_) {
        registers_ =
            SentenceRegisters({text_.substr(pieceStart_, pieceEnd_ - pieceStart_), *morphemes_});
        registersRead_ = true;
    }
    return local < registers_.size() ? registers_[local] : kCasual;
}

bool WordFilter::AtLineEnd(std::size_t end) const {
    while (end < text_.size() && IsBlank(text_[end])) ++end;
    return end == text_.size() || IsLineEnd(text_[end]);
}

bool WordFilter::Refuse(std::size_t pos, std::uint32_t row, HeldBackReason reason) {
    if (heldBack_ != nullptr) heldBack_->push_back({pos, row, reason});
    return false;
}

bool WordFilter::Allows(std::uint32_t row, std::size_t pos, std::size_t length) {
    if (length == 0) return true;
    return Judge(row, pos, dic_->DicTable()[row]);
}

void WordFilter::OfferForms(std::size_t pos, std::vector<RowForm>& out) {
    // The forms come from the row map, so without one there is nothing to offer.
    if (!words_) return;
    // Most places stand too far from the end of their line for any form.
    if (pos < lineFrom_ || pos >= lineTo_) {
        lineFrom_ = pos;
        lineTo_ = pos;
        while (lineTo_ < text_.size() && !IsLineEnd(text_[lineTo_])) ++lineTo_;
        contentEnd_ = lineTo_;
        while (contentEnd_ > pos && IsBlank(text_[contentEnd_ - 1])) --contentEnd_;
    }
    // Comparing by sum also holds when pos lies in the trailing blanks, past contentEnd_. With a
    // longest form of 2 and the text ending at 30, places before 28 stop here.
    if (contentEnd_ > pos + words_->LongestLineEnd()) return;
    for (const std::uint32_t row : words_->LineEndRows(text_[pos])) {
        const DicRow& form = (*words_)[row].lineEnd;
        const std::size_t length = form.SourceText.size();
        if (text_.substr(pos, length) == form.SourceText && AtLineEnd(pos + length) &&
            Judge(row, pos, form))
            out.push_back({row, &form});
    }
}

bool WordFilter::Judge(std::uint32_t row, std::size_t pos, const DicRow& form) {
    // A row that writes back what it reads (a guard) only keeps later rows
    // away; its register alone may hold it back, and keigo keeps every guard.
    const bool guard = form.DialectText == form.SourceText;
    // Answered before ReadPieceAt, so a guard without registers costs no analysis.
    if (guard && (!words_ || (*words_)[row].registers == 0)) return true;
    ReadPieceAt(pos);
    const std::size_t local = pos - pieceStart_;
    const ReadLine line{text_.substr(pieceStart_, pieceEnd_ - pieceStart_), *morphemes_};
    if (guard) {
        const Register reg = RegisterAt(local);
        if (reg == kFormal || ((*words_)[row].registers & reg) != 0) return true;
        return Refuse(pos, row, HeldBackReason::Register);
    }
    // Needs no row map, so it comes before the test of words_. The first test to fail gives the
    // recorded reason.
    if (ChangesInsideWord(line, local, form.SourceText, form.DialectText))
        return Refuse(pos, row, HeldBackReason::InsideWord);
    if (!words_) return true;
    const RowWord& word = (*words_)[row];
    if (!word.lemma.empty() &&
        !IsRowWord(line, local, local + form.SourceText.size(), word, words_->LemmaReading(row)))
        return Refuse(pos, row, HeldBackReason::Word);
    // Keigo takes no dialect at all, whatever register a row names.
    const Register reg = RegisterAt(local);
    // Registers are bits: a row for casual and polite (1 | 2 = 3) shares none with a written
    // sentence (4) and is refused, while 0 fits any register but keigo.
    if (reg == kFormal || (word.registers != 0 && (word.registers & reg) == 0))
        return Refuse(pos, row, HeldBackReason::Register);
    return true;
}

}  // namespace sorivant::analysis
