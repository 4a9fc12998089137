/*
 * Finds the folder of the binary this code was linked into by asking the system which module
 * contains the address of CodeFolder itself. A failed lookup gives an empty path, not an
 * exception.
 */
#include "lib/CodeFolder.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sorivant::lib {

std::filesystem::path CodeFolder() {
    std::error_code ec;
#ifdef _WIN32
    HMODULE module = nullptr;
    // The reference count is left unchanged, so there is no handle to release afterwards.
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&CodeFolder), &module))
        return {};
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A name that does not fit fills the buffer, so only a smaller count proves it whole;
        // otherwise the size doubles, 260 to 520, and the call repeats.
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CodeFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    // Resolves symbolic links, so the folder is the one the file really lies in.
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return {};
    return file.parent_path();
#endif
}

}  // namespace sorivant::lib
