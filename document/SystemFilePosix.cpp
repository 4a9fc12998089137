// Whole-file reads and replacing writes on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "document/SystemFile.h"

namespace sorivant {
namespace {

// Owns one descriptor and closes it on every return path; a copy would close the same number
// twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // The close result matters on a write: some file systems report a full
    // disk only there.
    int Close() {
        const int r = ::close(fd_);
        // Cleared even when close fails, so the destructor cannot close a number since given to
        // another file.
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

// Returns 0 or an errno. write may take less than it is offered: if it takes 4 of 10 bytes, the
// next turn offers the other 6.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

mode_t NewFileMode() {
    // umask can be read only by setting it, so the old mask goes straight back. A mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int ReadWholeFile(const QString& path, std::string& bytes) {
    const QByteArray name = QFile::encodeName(path);
    Fd fd(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return errno;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    bytes.clear();
    // The size only spares reallocations; the loop reads to the end whatever it says.
    if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return 0;
}

// Fills a temporary file and renames it over the target as the last step, so an error before that
// leaves the old content whole. Returns 0 or the errno of the first step that failed.
int ReplaceFile(const QString& path, std::string_view bytes) {
    const QFileInfo link(path);
    const QString targetPath = link.isSymLink() ? link.symLinkTarget() : path;
    const QFileInfo target(targetPath);
    if (target.isDir()) return EISDIR;
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    // Beside the target, because rename cannot cross file systems; mkostemp fills in the X's in
    // place.
    QByteArray temporary = targetName + ".XXXXXX";

    struct stat st {};
    const mode_t mode =
        ::stat(targetName.constData(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
    Fd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) return errno;
    int error = 0;
    if (::fchmod(fd.get(), mode) != 0) error = errno;
    if (!error) error = WriteAll(fd.get(), bytes);
    // The data must reach the disk before the name points to it, or a crash could leave an
    // incomplete file there.
    if (!error && ::fsync(fd.get()) != 0) error = errno;
    if (fd.Close() != 0 && !error) error = errno;
    if (!error && ::rename(temporary.constData(), targetName.constData()) != 0) error = errno;
    if (error) ::unlink(temporary.constData());
    return error;
}

}  // namespace sorivant
