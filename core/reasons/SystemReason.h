// What the system said about a failed file operation, in words for the user:
// one table, read in plain Japanese by the command line and the library, and
// in the window's dialect.
#pragma once

#include <string>

namespace sorivant {

// A plain Japanese account of errno value e ("ファイルが見つかりません", ...). A
// code without words of its own is named by its number.
std::string SystemReason(int e);

// The same account in dialect, as the cause that leads on to what it stopped
// ("ディスクがいっぱいじゃけぇ").
std::string SystemReasonInDialect(int e);

}  // namespace sorivant
