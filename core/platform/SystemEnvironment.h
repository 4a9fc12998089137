// The process's own environment and executable, for the folder lookup.
#pragma once

#include <filesystem>

#include "core/dictionary/DictionaryFolders.h"

namespace sorivant {

// Reads the real environment (UTF-16 on Windows, so Japanese folder names
// survive the ANSI code page).
EnvironmentLookup SystemEnvironment();

}  // namespace sorivant
