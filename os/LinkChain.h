// Where a chain of symbolic links ends, so that writing through a link
// replaces the file it finally names and leaves every link as it was.
#pragma once

#include <filesystem>

namespace sorivant {

// More links than this in a row count as a loop, as the system counts them.
inline constexpr int kMostLinksFollowed = 40;

struct LinkChainEnd {
    std::filesystem::path path;  // the first name in the chain that is not a link
    int error = 0;               // ELOOP for a loop or a chain too long, else another errno
};

// Follows path while it names a symbolic link; a relative link is read from
// the link's own folder. The end may not exist yet (a dangling link names
// the file to create).
LinkChainEnd FollowLinkChain(const std::filesystem::path& path);

}  // namespace sorivant
