// Built once per kind of binary, with SORIVANT_DATA_FROM_CODE set to the
// path from its installed folder to the installed data folder.
#include "lib/CodeFolder.h"

namespace sorivant::lib {

std::filesystem::path InstalledDataFromCode() {
    const char8_t* const relative = u8"" SORIVANT_DATA_FROM_CODE;
    return std::filesystem::path(relative);
}

}  // namespace sorivant::lib
