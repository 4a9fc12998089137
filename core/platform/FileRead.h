// Whole-file reads straight over the system calls, so that a failure keeps
// the system's own error number for the message.
#pragma once

#include <filesystem>
#include <string>

namespace sorivant {

// Reads the whole file into bytes (replacing what it held). 0 on success,
// else the errno of the step that failed; a folder is EISDIR.
int ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace sorivant
