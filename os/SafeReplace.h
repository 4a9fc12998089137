// Replacing a file's contents so that a failure at any moment, a crash or a
// full disk included, leaves the old contents or the new ones whole.
#pragma once

#include <filesystem>
#include <string_view>

namespace sorivant {

// Temporary files are named kTemporaryPrefix and six letters or digits, in
// the target's folder, so the name fits whatever the target's length.
inline constexpr std::string_view kTemporaryPrefix = ".sorivant-save-";
// A new text kept after writing it in place failed part-way.
inline constexpr std::string_view kKeptTextPrefix = ".sorivant-kept-";

struct ReplaceResult {
    int error = 0;          // 0 on success, else the errno of the step that failed
    bool readOnly = false;  // refused without writing: the file is read-only (error is EACCES)
    std::filesystem::path target;  // the file written: the end of the link chain
    bool writtenInPlace = false;   // into the old file (hard links, or an owner we cannot give)
    // The old file's owner, group or permissions could not be kept (only
    // where the system gives no way to keep them).
    bool attributesLost = false;
    // Set when writing in place failed part-way: this file holds the new
    // contents whole, and the target may be damaged.
    std::filesystem::path newTextKeptIn;
};

// Writes bytes to path, following the whole chain of symbolic links and
// replacing the file at its end:
// - a read-only file is refused (readOnly), and a folder is EISDIR;
// - a character device or a FIFO is written into, as a shell redirection
//   writes, and never replaced (a FIFO nobody reads is ENXIO, at once); a
//   socket or a block device is ESPIPE;
// - the new contents go to a temporary file beside the target first, flushed
//   to disk with the target's owner, group and permissions, and renamed over
//   it; the folder is flushed after the rename;
// - a file with other hard links, or one whose owner or group the temporary
//   file cannot take, is written in place after the temporary file is whole,
//   so links and ownership stay; the temporary file is removed afterwards;
// - temporary files that earlier saves left in the folder (killed part-way)
//   are removed when they are ours and no running save holds them; one
//   that a signal interrupts is removed then (RemoveTemporariesOnSignal).
// ReplacingFile does the same for a text that comes in pieces.
ReplaceResult SafeReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Removes such leftovers from folder; SafeReplaceFile calls it. Returns how
// many it removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace sorivant
