// Where the library looks for a dictionary named without a folder: the
// user's data folder, the installed data folder found relative to the binary
// that holds the library, that binary's own folder, and the running
// program's folders as the tool has them.
#pragma once

#include <filesystem>
#include <vector>

#include "lib/DictionaryFolders.h"

namespace sorivant::lib {

std::vector<DictionaryFolder> SearchFolders();

// The file a name or path means, as SearchFolders has it; empty for the
// default dictionary. Throws DictionaryError.
std::filesystem::path ResolveDictionary(const std::filesystem::path& nameOrPath);

}  // namespace sorivant::lib
