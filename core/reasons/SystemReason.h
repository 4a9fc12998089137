// What the system said about a failed file operation, in words for the user.
#pragma once

#include <string>

namespace sorivant {

// A plain Japanese account of errno value e ("ファイルがありません", ...). Codes
// without words of their own keep the system's text in brackets.
std::string SystemReason(int e);

}  // namespace sorivant
