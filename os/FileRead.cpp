/*
 * Opens files through system calls and reports failures as errno values. The two platform halves
 * supply the same helpers, so the functions below them are written once. OpenForReading hands its
 * caller a checked descriptor, while ReadFile keeps its own until the end, checking the kind of
 * file before it reads.
 */
#include "os/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "os/FileDescriptor.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace sorivant {
namespace {

#ifdef _WIN32
int OpenDescriptor(const std::filesystem::path& path, bool = false) {
    // Binary mode keeps the C runtime from translating line ends or taking Ctrl-Z for the end.
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // Windows refuses to open a folder as a file with "access denied".
    if (fd < 0 && errno == EACCES) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    return fd;
}
// The open above sets no non-blocking mode, so there is nothing to undo.
int Block(int) { return 0; }
long long ReadSome(int fd, char* buffer, unsigned size) { return ::_read(fd, buffer, size); }
struct FileStatus {
    struct _stat64 st {};
    int Load(int fd) { return ::_fstat64(fd, &st); }
    bool IsFolder() const { return (st.st_mode & _S_IFMT) == _S_IFDIR; }
    bool IsRegular() const { return (st.st_mode & _S_IFMT) == _S_IFREG; }
    bool IsPipe() const { return (st.st_mode & _S_IFMT) == _S_IFIFO; }
};
#else
// Without waiting: opening a FIFO nobody writes would wait for a writer.
int OpenDescriptor(const std::filesystem::path& path, bool noWait = false) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (noWait ? O_NONBLOCK : 0));
}
// Clears O_NONBLOCK while keeping the other status flags; returns 0, or the errno of the call that
// failed.
int Block(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
}
long long ReadSome(int fd, char* buffer, unsigned size) { return ::read(fd, buffer, size); }
struct FileStatus {
    struct stat st {};
    int Load(int fd) { return ::fstat(fd, &st); }
    bool IsFolder() const { return S_ISDIR(st.st_mode); }
    bool IsRegular() const { return S_ISREG(st.st_mode); }
    bool IsPipe() const { return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode); }
};
#endif

}  // namespace

int OpenForReading(const std::filesystem::path& path, int* error) {
    FileDescriptor fd(OpenDescriptor(path));
    if (fd.get() < 0) {
        *error = errno != 0 ? errno : EIO;
        return -1;
    }
    FileStatus status;
    if (status.Load(fd.get()) != 0) {
        *error = errno;
        return -1;
    }
    // POSIX opens a folder for reading without complaint, so it has to be caught here.
    if (status.IsFolder()) {
        *error = EISDIR;
        return -1;
    }
    // Ownership passes to the caller; without the release the destructor would close the
    // descriptor being returned.
    return fd.release();
}

FileReadResult ReadFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit) {
    FileReadResult result;
    FileDescriptor fd(OpenDescriptor(path, true));
    if (fd.get() < 0) {
        result.error = errno != 0 ? errno : EIO;
        return result;
    }
    result.opened = true;
    const auto tooLarge = [&] {
        result.error = EFBIG;
        result.tooLarge = true;
        return result;
    };
    FileStatus status;
    if (status.Load(fd.get()) != 0) {
        result.error = errno;
        return result;
    }
    // Here the open succeeded, but opened goes back to false, so a folder reads as one that could
    // not be opened, as it does where the open itself refuses it.
    if (status.IsFolder()) {
        result.error = EISDIR;
        result.opened = false;
        return result;
    }
    // A pipe holds no file: what it gives depends on who writes, and when.
    if (status.IsPipe()) {
        result.error = ESPIPE;
        return result;
    }
    // Needed before the first read: a device left non-blocking could answer EAGAIN, which the loop
    // would report as a failure. Up to this point a failure leaves the caller's bytes untouched.
    if ((result.error = Block(fd.get()))) return result;
    bytes.clear();
    if (status.IsRegular()) {
        // The reported size allows refusal before reading and one allocation up front. The loop
        // still checks the limit, as a file can grow meanwhile and a device has no such size.
        const auto size = static_cast<unsigned long long>(status.st.st_size);
        if (size > limit) return tooLarge();
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[64 * 1024];
    for (;;) {
        const long long n = ReadSome(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal arrived before any data was read, so trying again loses nothing.
            if (errno == EINTR) continue;
            result.error = errno;
            return result;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // With a limit of 100000, a device giving full buffers passes at 65536 bytes and is
        // refused at 131072. Exactly the limit is accepted, and after a refusal bytes keeps what
        // was read.
        if (bytes.size() > limit) return tooLarge();
    }
    return result;
}

}  // namespace sorivant
