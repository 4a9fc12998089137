// Whole-file reads and replacing writes on Windows, through the C runtime so
// that failures keep an errno like everywhere else.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <string>

#include "document/SystemFile.h"

namespace sorivant {
namespace {

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// Sole owner of a C runtime descriptor; the early returns below rely on its destructor to close
// the file.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::_close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int Close() {
        const int r = ::_close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

// MoveFileExW reports through GetLastError, so its codes are turned into errno values that
// SystemReason has words for. A target held open by another program, for example, gives EBUSY.
int ErrnoFromLastError(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        default:
            return EIO;
    }
}

}  // namespace

int ReadWholeFile(const QString& path, std::string& bytes) {
    // Without _O_BINARY the runtime would turn CR LF into LF and stop at a Ctrl-Z byte.
    Fd fd(::_wopen(Native(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (fd.get() < 0) return errno;
    struct _stat64 st {};
    if (::_fstat64(fd.get(), &st) != 0) return errno;
    if ((st.st_mode & _S_IFMT) == _S_IFDIR) return EISDIR;
    bytes.clear();
    if ((st.st_mode & _S_IFMT) == _S_IFREG) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const int n = ::_read(fd.get(), buffer, sizeof buffer);
        if (n < 0) return errno;
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return 0;
}

// Writes everything to a temporary file in the target's folder, then moves it over the target. The
// first error is the one returned, and later steps are skipped, except that the file is still
// closed and removed.
int ReplaceFile(const QString& path, std::string_view bytes) {
    const QFileInfo target(path);
    if (target.isDir()) return EISDIR;
    const std::wstring targetName = Native(target.absoluteFilePath());
    std::wstring temporary;
    int fdNumber = -1;
    // _O_EXCL refuses a name already in use, so an existing file is not overwritten and the next
    // number is tried. For process 1234, a.txt gives a.txt.1234-0.tmp, then a.txt.1234-1.tmp. Any
    // error but EEXIST ends the search.
    for (unsigned attempt = 0; fdNumber < 0 && attempt < 100; ++attempt) {
        temporary = targetName + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                    std::to_wstring(attempt) + L".tmp";
        fdNumber =
            ::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fdNumber < 0 && errno != EEXIST) return errno;
    }
    if (fdNumber < 0) return EEXIST;
    Fd fd(fdNumber);
    int error = 0;
    while (!error && !bytes.empty()) {
        // _write returns an int, so a piece must stay within its range; 1 << 30 does. When each
        // piece is taken whole, 3 GiB goes out in three.
        const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 30));
        const int n = ::_write(fd.get(), bytes.data(), piece);
        if (n < 0)
            error = errno;
        else
            bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (!error && ::_commit(fd.get()) != 0) error = errno;
    // Closing comes before the move, which would fail while this descriptor holds the file open.
    if (fd.Close() != 0 && !error) error = errno;
    // Without MOVEFILE_REPLACE_EXISTING, saving over an existing file would fail.
    if (!error && !::MoveFileExW(temporary.c_str(), targetName.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = ErrnoFromLastError(::GetLastError());
    if (error) ::_wunlink(temporary.c_str());
    return error;
}

}  // namespace sorivant
