// A file's new contents written as they come, so that a text too large to
// hold in memory still takes the old one's place whole or not at all.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "os/SafeReplace.h"

namespace sorivant {

struct ReplaceOptions {
    // A file created anew gets no permission beyond these (POSIX mode bits),
    // so the output of a private file stays private. None: as the system
    // gives a new file.
    std::optional<unsigned> newFileModeAtMost;
    // Whether leftovers of killed saves in the folder are removed first. A
    // batch that writes many files into one folder clears it once.
    bool removeLeftovers = true;
};

// SafeReplaceFile in pieces. Construction follows the link chain and refuses
// what SafeReplaceFile refuses (result().error set, nothing touched); a
// character device or a FIFO is written into as a shell redirection would,
// never replaced. Write appends to a temporary file beside the target;
// Commit puts it in the target's place. Destroyed without Commit, nothing
// of the target changes and the temporary file is removed.
class ReplacingFile {
  public:
    explicit ReplacingFile(const std::filesystem::path& path, const ReplaceOptions& options = {});
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False once anything failed; result() says what.
    bool Write(std::string_view bytes);
    ReplaceResult Commit();
    const ReplaceResult& result() const;
    // True when the bytes go straight into the target (a device, a FIFO):
    // what was written stays even if the writer gives up.
    bool Direct() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace sorivant
