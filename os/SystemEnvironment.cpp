/*
 * Wraps the C runtime's environment call in a callable that hands values back as paths.
 */
#include "os/SystemEnvironment.h"

#include <cstdlib>
#include <string>

namespace sorivant {

EnvironmentLookup SystemEnvironment() {
    return [](std::string_view name) -> std::optional<std::filesystem::path> {
#ifdef _WIN32
        // Each byte is widened on its own, so names must be ASCII.
        const std::wstring wide(name.begin(), name.end());
        const wchar_t* value = _wgetenv(wide.c_str());
#else
        const char* value = std::getenv(std::string(name).c_str());
#endif
        if (value == nullptr) return std::nullopt;
        return std::filesystem::path(value);
    };
}

}  // namespace sorivant
