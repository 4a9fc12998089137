// Where the converted text comes from and goes to: a file, a standard
// stream, or (in tests) memory. Failures carry the system's errno.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sorivant::cli {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Fills data with up to size bytes and sets got; fewer than size only at
    // the end of the input. False on a read error, with its errno in *error.
    virtual bool Read(char* data, std::size_t size, std::size_t& got, int* error) = 0;
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // False on a write error, with its errno in *error.
    virtual bool Write(const char* data, std::size_t size, int* error) = 0;
    virtual bool Flush(int* error) = 0;
};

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

// From memory.
class StringSource : public ByteSource {
  public:
    explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
    bool Read(char* data, std::size_t size, std::size_t& got, int*) override {
        got = bytes_.copy(data, size, pos_);
        pos_ += got;
        return true;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Into memory, all of it: for an output replaced whole at the end.
class StringSink : public ByteSink {
  public:
    bool Write(const char* data, std::size_t size, int*) override {
        bytes.append(data, size);
        return true;
    }
    bool Flush(int*) override { return true; }
    std::string bytes;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens path for binary reading; null with *error set on failure. A folder
// is refused here, where every system can say so.
FilePtr OpenInput(const std::filesystem::path& path, int* error);

}  // namespace sorivant::cli
