/*
 * Joins the lines NameDamagedLines picks into one string and adds how many it left out; with
 * nothing named and nothing left out, the result is empty.
 */
#include "core/reasons/DamagedLineWords.h"

namespace sorivant {

std::string DamagedLineList(const std::vector<DamagedLine>& lines, std::string_view separator) {
    const NamedDamagedLines listed = NameDamagedLines(lines);
    std::string list;
    for (const DamagedLine& d : listed.named) {
        if (!list.empty()) list += separator;
        list += std::to_string(d.line) + " 行目 (" + std::to_string(d.firstBadByte) + " バイト目)";
    }
    if (listed.more > 0) list += " ほか " + std::to_string(listed.more) + " 行";
    return list;
}

}  // namespace sorivant
