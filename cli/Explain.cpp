#include "cli/Explain.h"

namespace sorivant {
namespace {

std::u16string Number(std::size_t n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

}  // namespace

std::u16string ExplainText(const Dictionary& dic, std::u16string_view text) {
    const auto found = FindSubstitutions(dic, text);
    std::u16string out;
    for (const Substitution& s : found) {
        const DicRow& r = dic.DicTable()[s.row];
        out += Number(s.position) + u" (" + Number(s.line) + u":" + Number(s.column) + u") " +
               Number(s.row + 1) + u"行目: " + r.SourceText + u" → " + r.DialectText + u"\n";
    }
    out += u"置き換え " + Number(found.size()) + u" か所\n";
    return out;
}

}  // namespace sorivant
