/*
 * Reads a file's bytes into a string and reports failure as an errno value, 0 meaning success.
 * Small per-platform wrappers hide the differences in opening, reading and status calls, so
 * ReadWholeFile has a single flow: open, check the kind of file, then read until the end.
 */
#include "core/platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/platform/FileDescriptor.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sorivant {
namespace {

#ifdef _WIN32
int OpenForReading(const std::filesystem::path& path) {
    // Binary mode keeps the C runtime from turning CR LF into LF or stopping at a Ctrl-Z byte.
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
long long ReadSome(int fd, char* buffer, unsigned size) { return ::_read(fd, buffer, size); }
struct FileStatus {
    struct _stat64 st {};
    int Load(int fd) { return ::_fstat64(fd, &st); }
    bool IsFolder() const { return (st.st_mode & _S_IFMT) == _S_IFDIR; }
    bool IsRegular() const { return (st.st_mode & _S_IFMT) == _S_IFREG; }
};
#else
int OpenForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}
long long ReadSome(int fd, char* buffer, unsigned size) { return ::read(fd, buffer, size); }
struct FileStatus {
    struct stat st {};
    int Load(int fd) { return ::fstat(fd, &st); }
    bool IsFolder() const { return S_ISDIR(st.st_mode); }
    bool IsRegular() const { return S_ISREG(st.st_mode); }
};
#endif

}  // namespace

int ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    FileDescriptor fd(OpenForReading(path));
    if (fd.get() < 0) return errno;
    FileStatus status;
    if (status.Load(fd.get()) != 0) return errno;
    // A POSIX open for reading succeeds on a folder, so it is caught here. Until this point bytes
    // is untouched; a later read error leaves what was read so far.
    if (status.IsFolder()) return EISDIR;
    bytes.clear();
    // The size is only a hint for the allocation, and means little for pipes or devices; the loop
    // relies on a read of 0 to find the end.
    if (status.IsRegular()) bytes.reserve(static_cast<std::size_t>(status.st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const long long n = ReadSome(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace sorivant
