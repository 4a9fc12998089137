/*
 * Lists what a conversion would replace instead of replacing it. Step asks the finder about one
 * part of the text, merges the substitutions and the rows held back into one listing, and adds
 * both numbers to running totals. Finish writes those totals, so it belongs once, after the last
 * Step; ExplainText makes the same two calls for a whole text.
 */
#include "cli/Explain.h"

#include <cstdint>

namespace sorivant {
namespace {

std::u16string Number(std::size_t n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

// 語の途中, 品詞, 文体.
std::u16string_view ReasonWords(HeldBackReason reason) {
    switch (reason) {
        case HeldBackReason::InsideWord:
            return u"語の途中";
        case HeldBackReason::Word:
            return u"品詞";
        case HeldBackReason::Register:
            break;
    }
    return u"文体";
}

}  // namespace

std::size_t ExplainStep::Step(std::u16string_view text, std::size_t until, std::u16string& out) {
    // The finder also fills held_, through the pointer the constructor gave it. Emptying both
    // lists keeps the lines and totals below to this part alone.
    found_.clear();
    held_.clear();
    const std::size_t done = finder_.Find(text, until, found_);
    auto place = [&](std::size_t position, std::size_t line, std::size_t column,
                     std::size_t dictionaryLine) {
        // Dictionary lines count from 1, the table and the row map from 0.
        const DicRow& r = dic_.DicTable()[dictionaryLine - 1];
        out += Number(position) + u" (" + Number(line) + u":" + Number(column) + u") " +
               Number(dictionaryLine) + u"行目";
        if (rows_) out += u" [" + rows_->SourceOf(dictionaryLine - 1) + u"]";
        out += u": " + r.SourceText + u" → " + r.DialectText;
    };
    // In text order; at one place the rows held back come before the one taken.
    std::size_t h = 0;
    // Runs one turn past the last substitution, to list the rows held back after it. With a
    // substitution at 5 and rows held at 3, 5 and 9, the first turn prints 3, 5 and the
    // substitution; the second, with upTo at SIZE_MAX, prints 9. Both lists must ascend by
    // position.
    for (std::size_t f = 0; f <= found_.size(); ++f) {
        const std::size_t upTo = f < found_.size() ? found_[f].position : SIZE_MAX;
        for (; h < held_.size() && held_[h].position <= upTo; ++h) {
            const HeldBackPlace& held = held_[h];
            place(held.position, held.line, held.column, held.dictionaryLine);
            out += u" 見送り (" + std::u16string(ReasonWords(held.reason)) + u")\n";
        }
        if (f == found_.size()) break;
        const Substitution& s = found_[f];
        place(s.position, s.line, s.column, s.dictionaryLine);
        out += u"\n";
    }
    count_ += found_.size();
    heldCount_ += held_.size();
    return done;
}

void ExplainStep::Finish(std::u16string& out) {
    out += u"置き換え " + Number(count_) + u" か所\n";
    if (heldCount_ > 0) out += u"解析で見送り " + Number(heldCount_) + u" か所\n";
}

std::u16string ExplainText(const Dictionary& dic, std::u16string_view text, const RowMap* rows,
                           CandidateFilter* filter) {
    ExplainStep step(dic, rows, filter);
    std::u16string out;
    step.Step(text, text.size(), out);
    step.Finish(out);
    return out;
}

}  // namespace sorivant
