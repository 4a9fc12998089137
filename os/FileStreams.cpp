/*
 * Carries bytes over C streams and opens input files, giving an errno with each failure. Errno is
 * cleared before each stream call, so that an old value is not reported as the cause; EIO stands
 * in when the call sets none.
 */
#include "os/FileStreams.h"

#include <cerrno>

#include "os/FileDescriptor.h"
#include "os/FileRead.h"

namespace sorivant {
namespace {

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

}  // namespace

bool FileSource::Read(char* data, std::size_t size, std::size_t& got, int* error) {
    got = 0;
    while (got < size) {
        errno = 0;
        const std::size_t n = std::fread(data + got, 1, size - got, file_);
        got += n;
        // A short count may be the end or an error; the next fread returns 0 and ferror then tells
        // which.
        if (n > 0) continue;
        if (std::ferror(file_)) {
            *error = ErrnoOr(EIO);
            return false;
        }
        break;  // the end of the input
    }
    return true;
}

bool FileSink::Write(const char* data, std::size_t size, int* error) {
    errno = 0;
    if (std::fwrite(data, 1, size, file_) == size) return true;
    *error = ErrnoOr(EIO);
    return false;
}

bool FileSink::Flush(int* error) {
    errno = 0;
    // The ferror test also catches a write that failed earlier, even if this flush succeeds.
    if (std::fflush(file_) == 0 && !std::ferror(file_)) return true;
    *error = ErrnoOr(EIO);
    return false;
}

FilePtr OpenInput(const std::filesystem::path& path, int* error) {
    const int fd = OpenForReading(path, error);
    if (fd < 0) return nullptr;
#ifdef _WIN32
    FilePtr file(::_fdopen(fd, "rb"));
#else
    FilePtr file(::fdopen(fd, "rb"));
#endif
    // A failed fdopen does not take over the descriptor, so it is closed by hand, after errno is
    // saved.
    if (!file) {
        *error = ErrnoOr(EIO);
        CloseDescriptor(fd);
    }
    return file;
}

}  // namespace sorivant
