// --check: what a dictionary author needs to know about the file.
#pragma once

#include <string>

#include "core/dictionary/Dictionary.h"

namespace sorivant::cli {

// Sources longer than this make every position of a conversion walk further.
inline constexpr std::size_t kLongSource = 64;

// The report, one finding a line as "file:line: ...", and a summary last.
std::string CheckReport(const Dictionary& dic);

// kEmptyDictionary for a dictionary without rows, kDamagedDictionary for
// undecodable lines, else kDeadRows for rows that can never win, else kOk.
// Cut dialect texts and long sources are only noted.
int CheckStatus(const Dictionary& dic);

}  // namespace sorivant::cli
