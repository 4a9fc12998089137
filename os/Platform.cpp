/*
 * Gives the rest of the program one set of functions for paths, arguments, standard streams and
 * file identities, with a Windows and a POSIX body for those that differ. On Windows the
 * wide-character calls are used and their results turned into UTF-8 or paths; on POSIX the
 * arguments pass through as they are. The identity functions fill the same FileIdentity from a
 * stream or from a path, so the two can be compared to tell whether they mean the same file.
 */
#include "os/Platform.h"

#include <cstdio>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace sorivant {

// The char8_t string tells the path constructor that the bytes are UTF-8; from plain char, Windows
// would read them in the process's narrow code page.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifdef _WIN32

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If the wide command line cannot be split, the narrow arguments are used as they came.
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) {
        const std::u8string u8 = std::filesystem::path(wide[i]).u8string();
        args.emplace_back(u8.begin(), u8.end());
    }
    LocalFree(wide);
    return args;
}

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) break;
        // A path that does not fit is cut and n equals the buffer size, so only a smaller n proves
        // it whole; otherwise the buffer grows from 260 to 520, 1040 and so on.
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
    std::error_code ec;
    return std::filesystem::absolute(argv0, ec).parent_path();
}

std::optional<FileIdentity> IdentityOf(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    // A console or a pipe has no file index to compare, so it gets no identity here, and regular
    // can be a plain true below.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    // The index comes in two 32-bit halves: high 1 and low 2 make 0x100000002. The cast comes
    // before the shift, which would otherwise be done in 32 bits.
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

std::optional<FileIdentity> IdentityOfPath(const std::filesystem::path& path) {
    // Folders open only with backup semantics.
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info);
    // Closed before the result is looked at, so both returns below leave no handle open.
    CloseHandle(handle);
    if (!known) return std::nullopt;
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0};
}

#else

std::optional<FileIdentity> IdentityOfPath(const std::filesystem::path& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                        static_cast<unsigned long long>(st.st_ino), S_ISREG(st.st_mode)};
}

std::optional<FileIdentity> IdentityOf(std::FILE* stream) {
    struct stat st;
    if (fstat(fileno(stream), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                        static_cast<unsigned long long>(st.st_ino), S_ISREG(st.st_mode)};
}

void UseBinaryStandardStreams() {}

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc, argv0 is taken relative to the current folder, which does not
    // search PATH.
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path();
}

#endif

}  // namespace sorivant
