// Rows that can never win under first-match order, for dictionary authors.
#pragma once

#include <cstddef>
#include <vector>

#include "core/dictionary/Dictionary.h"

namespace sorivant {

struct DeadRow {
    enum class Why {
        SingleByteStart,    // matching happens only at double-byte characters
        UndecodableStart,   // the first bytes are not text in the file's encoding
        ShadowedByEarlier,  // an earlier source is a prefix of this one, or equal
        AfterSingleComma,   // an earlier "," row stops every search first
    };
    std::size_t line;  // 1-based line of the dead row
    Why why;
    std::size_t
        byLine;  // the earlier line that wins instead (0 for SingleByteStart, UndecodableStart)

    friend bool operator==(const DeadRow&, const DeadRow&) = default;
};

std::vector<DeadRow> FindDeadRows(const Dictionary& dic);

}  // namespace sorivant
