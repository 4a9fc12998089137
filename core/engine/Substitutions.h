// Why a text converts the way it does: every substitution with its place and row.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/dictionary/Dictionary.h"

namespace sorivant {

struct Substitution {
    std::size_t position;  // 1-based, in 16-bit characters of the input
    std::size_t line;      // 1-based; CR LF, LF and a lone CR each end a line
    std::size_t column;    // 1-based, in 16-bit characters from the line start
    std::size_t row;       // 0-based index into DicTable; the file line is row + 1
};

// The substitutions the conversion makes, in text order. A matched row with an
// empty dialect text replaces nothing and is left out, as in the conversion.
std::vector<Substitution> FindSubstitutions(const Dictionary& dic, std::u16string_view text);

}  // namespace sorivant
