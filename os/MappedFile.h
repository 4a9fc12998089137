// A file mapped read-only into memory, unmapped when it goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace sorivant {

class MappedFile {
  public:
    // Maps a regular file whole; empty (Bytes() empty) when it cannot be
    // opened, is not a regular file, is empty, or cannot be mapped.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return {data_, size_}; }

  private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace sorivant
