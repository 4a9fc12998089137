#include "os/StandardStreams.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace sorivant {

#ifdef _WIN32

// A process started without a standard stream reads and writes it as failing.
StandardStreams PrepareStandardStreams() { return {}; }

void EnlargeOutputPipe(int) {}

#else

namespace {

bool Closed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

}  // namespace

StandardStreams PrepareStandardStreams() {
    StandardStreams streams;
    // In order: open() takes the lowest free descriptor.
    for (int fd = 0; fd <= 2; ++fd) {
        if (!Closed(fd)) continue;
        if (fd == 0) streams.inputClosed = true;
        if (fd == 1) streams.outputClosed = true;
        const int reopened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (reopened != fd && reopened >= 0) ::close(reopened);
    }
    return streams;
}

void EnlargeOutputPipe(int bytes) {
#ifdef F_SETPIPE_SZ
    // Refused beyond the system's limit for a user: then nothing changes.
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) == 0 && S_ISFIFO(st.st_mode))
        static_cast<void>(::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, bytes));
#else
    static_cast<void>(bytes);
#endif
}

#endif

}  // namespace sorivant
