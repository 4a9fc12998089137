// Where converted text comes from and goes to, as bytes: files and standard
// streams (os/), C++ streams (lib/) or memory (here). Failures carry the
// system's errno.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorivant {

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

// From memory; the bytes must outlive it.
class StringSource : public ByteSource {
  public:
    explicit StringSource(std::string_view bytes) : rest_(bytes) {}
    bool Read(char* data, std::size_t size, std::size_t& got, int*) override {
        got = rest_.copy(data, size);
        rest_.remove_prefix(got);
        return true;
    }

  private:
    std::string_view rest_;
};

// Appends everything to a string of the caller's.
class StringSink : public ByteSink {
  public:
    explicit StringSink(std::string& out) : out_(out) {}
    bool Write(const char* data, std::size_t size, int*) override {
        out_.append(data, size);
        return true;
    }
    bool Flush(int*) override { return true; }

  private:
    std::string& out_;
};

}  // namespace sorivant
