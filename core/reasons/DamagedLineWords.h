// The damaged lines of a dictionary as a message names them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/Dictionary.h"

namespace sorivant {

// "2 行目 (12 バイト目), 5 行目 (40 バイト目)", at most a few, then how many
// more; separator goes between two lines.
std::string DamagedLineList(const std::vector<DamagedLine>& lines,
                            std::string_view separator = ", ");

}  // namespace sorivant
