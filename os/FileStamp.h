// What a file on disk is at a moment: enough to tell that another program, or
// another window, wrote over it, replaced it or took it away meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sorivant {

struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;          // since the system's epoch
    std::uint64_t device = 0, inode = 0;  // the volume and the file's number on it

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file at the end of path's link chain; nullopt when the system cannot
// tell (no permission to look, say).
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

}  // namespace sorivant
