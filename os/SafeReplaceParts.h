// What the safe replace shares between systems: the names of its temporary
// files, and the replace of a file that is not a link.
#pragma once

#include <string>
#include <string_view>

#include "os/SafeReplace.h"

namespace sorivant {

inline constexpr std::size_t kTemporaryRandomLength = 6;

// kTemporaryPrefix and six ASCII letters or digits, nothing else.
template <class Char>
bool IsTemporaryName(std::basic_string_view<Char> name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomLength) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const Char c = name[i];
        if (i < kTemporaryPrefix.size()) {
            if (c != static_cast<Char>(kTemporaryPrefix[i])) return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

// The name a temporary file takes when it has to be kept: kKeptTextPrefix
// and the same six letters.
template <class Char>
std::basic_string<Char> KeptTextName(std::basic_string_view<Char> temporaryName) {
    std::basic_string<Char> out(kKeptTextPrefix.begin(), kKeptTextPrefix.end());
    out += temporaryName.substr(temporaryName.size() - kTemporaryRandomLength);
    return out;
}

#ifdef _WIN32
// SafeReplaceFile once the link chain is followed: end is not a link.
ReplaceResult ReplaceLinkChainEnd(const std::filesystem::path& end, std::string_view bytes);
#endif

}  // namespace sorivant
