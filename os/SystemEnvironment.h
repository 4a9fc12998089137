// The process's own environment and executable, for the folder lookup.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace sorivant {

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::filesystem::path>(std::string_view)>;

// Reads the real environment (UTF-16 on Windows, so Japanese folder names
// survive the ANSI code page).
EnvironmentLookup SystemEnvironment();

}  // namespace sorivant
