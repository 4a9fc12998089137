/*
 * Walks the chain one name at a time by looking at the links alone, without opening the file they
 * lead to.
 */
#include "os/LinkChain.h"

#include <cerrno>
#include <system_error>

namespace sorivant {

LinkChainEnd FollowLinkChain(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path current = path;
    for (int followed = 0;; ++followed) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(current, error);
        if (error && status.type() != fs::file_type::not_found)
            return {current, error.default_error_condition().value()};
        if (status.type() != fs::file_type::symlink) return {current, 0};
        // Tested only once current is known to be a link, so 40 links ending in a file pass and a
        // 41st gives ELOOP.
        if (followed == kMostLinksFollowed) return {path, ELOOP};
        const fs::path target = fs::read_symlink(current, error);
        if (error) return {current, error.default_error_condition().value()};
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

}  // namespace sorivant
