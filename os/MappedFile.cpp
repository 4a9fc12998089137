/*
 * Opens the file, checks that it is a disk file with a positive size, maps it whole and closes the
 * handle or descriptor again, since the mapping outlives it. The members are set only once the
 * mapping has succeeded, so an early return leaves them null and zero, and the destructor takes a
 * null pointer to mean there is nothing to unmap.
 */
#include "os/MappedFile.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/FileDescriptor.h"
#endif

namespace sorivant {

#ifdef _WIN32
MappedFile::MappedFile(const std::filesystem::path& path) {
    // Write sharing is left out, so the open fails while another handle has the file open for
    // writing.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    // Where size_t has 32 bits, a 5 GB file is refused here rather than having its size cut by the
    // cast below.
    if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size) &&
        size.QuadPart > 0 && static_cast<unsigned long long>(size.QuadPart) <= SIZE_MAX) {
        const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping != nullptr) {
            // The view keeps the mapping alive once both handles are closed.
            if (void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
                data_ = static_cast<const char*>(view);
                size_ = static_cast<std::size_t>(size.QuadPart);
            }
            ::CloseHandle(mapping);
        }
    }
    ::CloseHandle(file);
}

MappedFile::~MappedFile() {
    if (data_ != nullptr) ::UnmapViewOfFile(data_);
}
#else
MappedFile::MappedFile(const std::filesystem::path& path) {
    // Without waiting: a FIFO in its place is refused, never waited on.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return;
    void* view =
        ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd.get(), 0);
    // MAP_FAILED is not null, so storing it would make the destructor unmap an address that was
    // never mapped.
    if (view == MAP_FAILED) return;
    data_ = static_cast<const char*>(view);
    size_ = static_cast<std::size_t>(st.st_size);
}

MappedFile::~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
}
#endif

}  // namespace sorivant
