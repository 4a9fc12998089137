// The binary that holds the library's code: the shared library, the Python
// module, or the program it is linked into.
#pragma once

#include <filesystem>

namespace sorivant::lib {

// Its folder; empty when the system cannot say.
std::filesystem::path CodeFolder();

// The installed data folder relative to CodeFolder(): each kind of binary is
// installed in a folder of its own (lib/, bin/, the Python path), so each
// is built with its own answer (InstalledData.cpp).
std::filesystem::path InstalledDataFromCode();

}  // namespace sorivant::lib
