// Opening and reading files straight over the system calls, so that a failure
// keeps the system's own error number for the message. Every file the
// programs read is opened here.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace sorivant {

// Opens path for binary reading, not inherited by child processes. Returns
// the descriptor, or -1 with *error set; a folder is refused as EISDIR.
int OpenForReading(const std::filesystem::path& path, int* error);

struct FileReadResult {
    int error = 0;          // errno of the step that failed; 0 on success
    bool opened = false;    // the failure came after the file was open
    bool tooLarge = false;  // more than the limit (error is EFBIG)
};

// Reads the whole file into bytes (replacing what it held), refusing one of
// more than limit bytes: unread when it says so, else as soon as the limit
// is passed (a device). A FIFO or a socket is refused at once as ESPIPE,
// never waited on; a folder is EISDIR.
FileReadResult ReadFile(const std::filesystem::path& path, std::string& bytes,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());

// ReadFile without a limit: 0 on success, else the errno.
inline int ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    return ReadFile(path, bytes).error;
}

}  // namespace sorivant
