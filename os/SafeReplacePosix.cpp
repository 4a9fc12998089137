// The safe replace on POSIX systems. A running save holds an exclusive lock
// on its temporary file, so a later save can tell a leftover (whose process
// died, and with it the lock) from one still being written.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "os/FileDescriptor.h"
#include "os/LinkChain.h"
#include "os/ReplacingFile.h"
#include "os/SafeReplace.h"
#include "os/SafeReplaceParts.h"
#include "os/TemporaryWatch.h"

namespace sorivant {
namespace {

int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return 0;
}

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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A write bit for us, or for anyone when we are the superuser (who may write
// anything, but should not overwrite what its owner marked read-only).
bool IsReadOnly(const std::filesystem::path& target, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return true;
    return ::access(target.c_str(), W_OK) != 0 && errno == EACCES;
}

// kTemporaryRandomLength letters or digits, different in every thread.
std::string RandomLetters() {
    static constexpr std::string_view kLetters =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string out;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i)
        out.push_back(kLetters[random() % kLetters.size()]);
    return out;
}

// Creates and locks a fresh temporary file in folder, known to the signal
// handler from the moment it exists: the signals wait while the file is made
// and armed, or one in between would end the program and leave the file. A
// cleaner may remove the name between its creation and the lock; then the
// lock finds no link left and another name is tried.
int CreateTemporary(const std::filesystem::path& folder, FileDescriptor& fd, std::string& name,
                    TemporaryWatch& watch) {
    const HeldSignals held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string letters = RandomLetters();
        name = (folder / (std::string(kTemporaryPrefix) + letters)).string();
        if (!watch.Watch(name, (folder / (std::string(kKeptTextPrefix) + letters)).string()))
            return EINTR;
        fd.reset(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            if (errno == EEXIST) continue;
            watch.Forget();
            return errno;
        }
        watch.Arm();
        struct stat st {};
        if (::flock(fd.get(), LOCK_EX) != 0 || ::fstat(fd.get(), &st) != 0) {
            const int error = errno;
            ::unlink(name.c_str());
            watch.Forget();
            return error;
        }
        if (st.st_nlink > 0) return 0;
    }
    watch.Forget();
    return EEXIST;
}

void SyncFolder(const std::filesystem::path& folder, int& error) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems refuse to flush a folder; the rename itself stands.
    if (dir.get() >= 0 && ::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS && !error)
        error = errno;
}

// Ownership and permissions of the old file onto the temporary one. False
// when the system does not let us give them (another owner, a group we are
// not in, a file system without them).
bool CopyAttributes(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Copies the temporary file's size bytes over the old file's contents. Space
// is taken first, so a full disk stops the write before the old contents are
// touched. touched tells whether the old contents were reached.
int WriteInPlace(const std::filesystem::path& target, int from, off_t size, off_t oldSize,
                 bool& touched) {
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) return errno;
    if (size > oldSize) {
        const int error = ::posix_fallocate(fd.get(), oldSize, size - oldSize);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            if (::ftruncate(fd.get(), oldSize) != 0) return errno;
            return error;
        }
    }
    touched = true;
    std::string piece(std::size_t{1} << 20, '\0');
    for (off_t at = 0; at < size;) {
        const ssize_t n = ::pread(from, piece.data(), piece.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        if (const int error = WriteAllAt(fd.get(), {piece.data(), static_cast<std::size_t>(n)}, at))
            return error;
        at += n;
    }
    int error = 0;
    if (::ftruncate(fd.get(), size) != 0) error = errno;
    if (!error && ::fsync(fd.get()) != 0) error = errno;
    if (fd.Close() != 0 && !error) error = errno;
    return error;
}

}  // namespace

int RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    const int dirFd = ::dirfd(dir);
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(std::string_view(entry->d_name))) continue;
        FileDescriptor fd(
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0) continue;
        struct stat st {};
        struct stat named {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save is writing it
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_dev != st.st_dev || named.st_ino != st.st_ino)
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

struct ReplacingFile::State {
    ReplaceResult result;
    std::filesystem::path folder;
    struct stat old {};
    bool exists = false;
    bool direct = false;  // into a device or a FIFO itself
    bool done = false;
    FileDescriptor fd;
    std::string temporary;  // full path; empty when direct
    off_t written = 0;
    TemporaryWatch watch;

    void Open(const std::filesystem::path& path, const ReplaceOptions& options);
    void OpenDirect();
    void Abandon();
};

void ReplacingFile::State::OpenDirect() {
    // As `>` opens it, but never waiting: a FIFO nobody reads is refused (ENXIO).
    fd.reset(::open(result.target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        result.error = errno;
        return;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) result.error = errno;
    direct = true;
}

void ReplacingFile::State::Open(const std::filesystem::path& path, const ReplaceOptions& options) {
    const LinkChainEnd end = FollowLinkChain(path);
    result.target = end.path;
    if ((result.error = end.error)) return;
    const std::filesystem::path& target = result.target;
    folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        result.error = errno;
        return;
    }
    if (exists && S_ISDIR(old.st_mode)) {
        result.error = EISDIR;
        return;
    }
    if (exists && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) return OpenDirect();
    if (exists && !S_ISREG(old.st_mode)) {
        result.error = ESPIPE;  // a socket or a block device: no text goes there
        return;
    }
    if (exists && IsReadOnly(target, old)) {
        result.error = EACCES;
        result.readOnly = true;
        return;
    }

    if (options.removeLeftovers) RemoveLeftoverTemporaries(folder);
    if ((result.error = CreateTemporary(folder, fd, temporary, watch))) {
        temporary.clear();  // the last name tried may be another save's
        return;
    }
    if (exists) {
        result.writtenInPlace = old.st_nlink > 1 || !CopyAttributes(fd.get(), old);
    } else {
        mode_t mode = NewFileMode();
        if (options.newFileModeAtMost) mode &= static_cast<mode_t>(*options.newFileModeAtMost);
        if (::fchmod(fd.get(), mode) != 0) result.error = errno;
    }
    if (result.error) Abandon();
}

void ReplacingFile::State::Abandon() {
    if (!temporary.empty()) ::unlink(temporary.c_str());
    watch.Forget();
    temporary.clear();
    fd.reset(-1);
    done = true;
}

ReplacingFile::ReplacingFile(const std::filesystem::path& path, const ReplaceOptions& options)
    : state_(std::make_unique<State>()) {
    state_->Open(path, options);
}

ReplacingFile::~ReplacingFile() {
    if (!state_->done) state_->Abandon();
}

const ReplaceResult& ReplacingFile::result() const { return state_->result; }

bool ReplacingFile::Direct() const { return state_->direct; }

bool ReplacingFile::Write(std::string_view bytes) {
    State& s = *state_;
    if (s.result.error || s.done) return false;
    s.result.error =
        s.direct ? WriteAll(s.fd.get(), bytes) : WriteAllAt(s.fd.get(), bytes, s.written);
    s.written += static_cast<off_t>(bytes.size());
    if (s.result.error && !s.direct) s.Abandon();
    return s.result.error == 0;
}

ReplaceResult ReplacingFile::Commit() {
    State& s = *state_;
    ReplaceResult& result = s.result;
    int& error = result.error;
    if (s.done) return result;
    if (error) {
        s.Abandon();
        return result;
    }
    if (s.direct) {
        if (s.fd.Close() != 0) error = errno;
        s.done = true;
        return result;
    }
    if (::fsync(s.fd.get()) != 0) {
        error = errno;
        s.Abandon();
        return result;
    }
    const std::filesystem::path& target = result.target;
    if (!result.writtenInPlace) {
        // The lock goes with the descriptor, after the name is gone.
        if (::rename(s.temporary.c_str(), target.c_str()) != 0) {
            error = errno;
            s.Abandon();
            return result;
        }
        s.watch.Forget();
        s.temporary.clear();
        s.done = true;
        SyncFolder(s.folder, error);
        return result;
    }

    bool touched = false;
    s.watch.Keep();
    error = WriteInPlace(target, s.fd.get(), s.written, s.old.st_size, touched);
    if (error && touched) {
        // The old contents may be damaged: the whole new text stays, under a
        // name that no later save takes for a leftover. It is renamed before
        // the watch forgets it, so a signal never leaves it under the other.
        const std::string kept = (s.folder / KeptTextName(std::string_view(s.temporary))).string();
        const bool renamed = ::rename(s.temporary.c_str(), kept.c_str()) == 0;
        s.watch.Forget();
        s.done = true;
        if (renamed) {
            result.newTextKeptIn = kept;
            SyncFolder(s.folder, error);
            return result;
        }
        result.newTextKeptIn = s.temporary;
        return result;
    }
    s.Abandon();
    SyncFolder(s.folder, error);
    return result;
}

}  // namespace sorivant
