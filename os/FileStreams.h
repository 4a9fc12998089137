// Byte streams over C streams, and the one way a file is opened for reading.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include "core/stream/ByteStreams.h"

namespace sorivant {

// Over a C stream opened for binary reading or writing; does not own it.
class FileSource : public ByteSource {
  public:
    explicit FileSource(std::FILE* file) : file_(file) {}
    bool Read(char* data, std::size_t size, std::size_t& got, int* error) override;

  private:
    std::FILE* file_;
};

class FileSink : public ByteSink {
  public:
    explicit FileSink(std::FILE* file) : file_(file) {}
    bool Write(const char* data, std::size_t size, int* error) override;
    bool Flush(int* error) override;

  private:
    std::FILE* file_;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens path for binary reading; null with *error set on failure. A folder
// is refused here, where every system can say so.
FilePtr OpenInput(const std::filesystem::path& path, int* error);

}  // namespace sorivant
