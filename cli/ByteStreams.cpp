/*
 * Moves bytes between C streams and the caller's buffers and turns stdio failures into errno
 * values. Each operation clears errno first, so a value found after a failure is not left over
 * from earlier work, and EIO stands in when none was set. The stream classes borrow their FILE,
 * while OpenInput hands out one that closes itself.
 */
#include "cli/ByteStreams.h"

#include <cerrno>
#include <system_error>

namespace sorivant::cli {
namespace {

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

}  // namespace

bool FileSource::Read(char* data, std::size_t size, std::size_t& got, int* error) {
    got = 0;
    while (got < size) {
        errno = 0;
        const std::size_t n = std::fread(data + got, 1, size - got, file_);
        got += n;
        // A short read is not yet an end or an error: the loop asks again and judges only a call
        // that delivered nothing.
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
    // The error flag stays set after an earlier failed write, so ferror reports that loss even
    // when this flush itself succeeds.
    if (std::fflush(file_) == 0 && !std::ferror(file_)) return true;
    *error = ErrnoOr(EIO);
    return false;
}

FilePtr OpenInput(const std::filesystem::path& path, int* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *error = EISDIR;
        return nullptr;
    }
    errno = 0;
#ifdef _WIN32
    FilePtr file(_wfopen(path.c_str(), L"rb"));
#else
    FilePtr file(std::fopen(path.c_str(), "rb"));
#endif
    if (!file) *error = ErrnoOr(EIO);
    return file;
}

}  // namespace sorivant::cli
