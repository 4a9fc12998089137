// File names for messages. A path is whatever bytes the system allows, so it
// is shown, never converted: a name that is not UTF-8 must still be named.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sorivant {

// Valid UTF-8 stays as it is; every other byte, and every control character,
// is written as \xNN so a message can neither fail nor drive the terminal.
std::string EscapeForDisplay(std::string_view bytes);

// The path as UTF-8 for a message, escaped as above.
std::string DisplayPath(const std::filesystem::path& path);

}  // namespace sorivant
