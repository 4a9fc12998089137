// What sorivant-convert --explain prints.
#pragma once

#include <string>
#include <string_view>

#include "core/engine/Substitutions.h"

namespace sorivant {

// One line per substitution, "position (line:column) file-line: source → dialect",
// then a count; what sorivant-convert --explain prints.
std::u16string ExplainText(const Dictionary& dic, std::u16string_view text);

}  // namespace sorivant
