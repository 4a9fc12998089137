#include "os/SafeReplace.h"

#include "os/LinkChain.h"
#include "os/SafeReplaceParts.h"

namespace sorivant {

ReplaceResult SafeReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    const LinkChainEnd end = FollowLinkChain(path);
    if (!end.error) return ReplaceLinkChainEnd(end.path, bytes);
    ReplaceResult result;
    result.target = end.path;
    result.error = end.error;
    return result;
}

}  // namespace sorivant
