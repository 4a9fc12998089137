#include "cli/Explain.h"

namespace sorivant {
namespace {

std::u16string Number(std::size_t n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

}  // namespace

std::size_t ExplainStep::Step(std::u16string_view text, std::size_t until, std::u16string& out) {
    found_.clear();
    const std::size_t done = finder_.Find(text, until, found_);
    for (const Substitution& s : found_) {
        const DicRow& r = dic_.DicTable()[s.dictionaryLine - 1];
        out += Number(s.position) + u" (" + Number(s.line) + u":" + Number(s.column) + u") " +
               Number(s.dictionaryLine) + u"行目";
        if (rows_) out += u" [" + rows_->SourceOf(s.dictionaryLine - 1) + u"]";
        out += u": " + r.SourceText + u" → " + r.DialectText + u"\n";
    }
    count_ += found_.size();
    return done;
}

void ExplainStep::Finish(std::u16string& out) { out += u"置き換え " + Number(count_) + u" か所\n"; }

std::u16string ExplainText(const Dictionary& dic, std::u16string_view text, const RowMap* rows) {
    ExplainStep step(dic, rows);
    std::u16string out;
    step.Step(text, text.size(), out);
    step.Finish(out);
    return out;
}

}  // namespace sorivant
