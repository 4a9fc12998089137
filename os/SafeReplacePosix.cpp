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
#include <string>

#include "os/FileDescriptor.h"
#include "os/SafeReplace.h"
#include "os/SafeReplaceParts.h"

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

struct Temporary {
    FileDescriptor fd;
    std::string name;  // full path
};

// Creates and locks a fresh temporary file in folder. A cleaner may remove
// the name between its creation and the lock; then the lock finds no link
// left and another name is tried.
int CreateTemporary(const std::filesystem::path& folder, Temporary& out) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        out.name = (folder / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
        out.fd.reset(::mkostemp(out.name.data(), O_CLOEXEC));
        if (out.fd.get() < 0) return errno;
        struct stat st {};
        if (::flock(out.fd.get(), LOCK_EX) != 0 || ::fstat(out.fd.get(), &st) != 0) {
            const int error = errno;
            ::unlink(out.name.c_str());
            return error;
        }
        if (st.st_nlink > 0) return 0;
    }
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

// Writes bytes over the old file's contents. Space is taken first, so a full
// disk stops the write before the old contents are touched.
// touched tells whether the old contents were reached.
int WriteInPlace(const std::filesystem::path& target, std::string_view bytes, off_t oldSize,
                 bool& touched) {
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) return errno;
    const auto size = static_cast<off_t>(bytes.size());
    if (size > oldSize) {
        const int error = ::posix_fallocate(fd.get(), oldSize, size - oldSize);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            if (::ftruncate(fd.get(), oldSize) != 0) return errno;
            return error;
        }
    }
    touched = true;
    int error = WriteAllAt(fd.get(), bytes, 0);
    if (!error && ::ftruncate(fd.get(), size) != 0) error = errno;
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

ReplaceResult ReplaceLinkChainEnd(const std::filesystem::path& end, std::string_view bytes) {
    ReplaceResult result;
    result.target = end;
    const std::filesystem::path& target = result.target;
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        result.error = errno;
        return result;
    }
    if (exists && S_ISDIR(old.st_mode)) {
        result.error = EISDIR;
        return result;
    }
    if (exists && S_ISREG(old.st_mode) && IsReadOnly(target, old)) {
        result.error = EACCES;
        result.readOnly = true;
        return result;
    }

    RemoveLeftoverTemporaries(folder);
    Temporary temporary;
    if ((result.error = CreateTemporary(folder, temporary))) return result;
    int& error = result.error;
    if (exists && S_ISREG(old.st_mode)) {
        result.writtenInPlace = old.st_nlink > 1 || !CopyAttributes(temporary.fd.get(), old);
    } else if (::fchmod(temporary.fd.get(), NewFileMode()) != 0) {
        error = errno;
    }
    if (!error) error = WriteAllAt(temporary.fd.get(), bytes, 0);
    if (!error && ::fsync(temporary.fd.get()) != 0) error = errno;
    if (error) {
        ::unlink(temporary.name.c_str());
        return result;
    }

    if (!result.writtenInPlace) {
        // The lock goes with the descriptor, after the name is gone.
        if (::rename(temporary.name.c_str(), target.c_str()) != 0) {
            error = errno;
            ::unlink(temporary.name.c_str());
            return result;
        }
        SyncFolder(folder, error);
        return result;
    }

    bool touched = false;
    error = WriteInPlace(target, bytes, old.st_size, touched);
    if (error && touched) {
        // The old contents may be damaged: the whole new text stays, under a
        // name that no later save takes for a leftover.
        const std::string kept = (folder / KeptTextName(std::string_view(temporary.name))).string();
        if (::rename(temporary.name.c_str(), kept.c_str()) == 0) {
            result.newTextKeptIn = kept;
            SyncFolder(folder, error);
            return result;
        }
        result.newTextKeptIn = temporary.name;
        return result;
    }
    ::unlink(temporary.name.c_str());
    SyncFolder(folder, error);
    return result;
}

}  // namespace sorivant
