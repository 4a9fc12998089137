// An open file descriptor that closes itself, on every system's C runtime.
#pragma once

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sorivant {

inline int CloseDescriptor(int fd) {
#ifdef _WIN32
    return ::_close(fd);
#else
    return ::close(fd);
#endif
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) CloseDescriptor(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd) {
        if (fd_ >= 0) CloseDescriptor(fd_);
        fd_ = fd;
    }
    // The close result matters on a write: some file systems report a full
    // disk only there.
    int Close() {
        const int r = CloseDescriptor(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

}  // namespace sorivant
