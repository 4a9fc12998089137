// The command line's byte streams over C++ streams and strings, so the
// library converts a stream exactly as sorivant-convert does.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/ByteStreams.h"

namespace sorivant::lib {

// Keeps a reference to the caller's stream, which must outlive this object. Reading starts at the
// stream's current position.
class IstreamSource : public cli::ByteSource {
  public:
    explicit IstreamSource(std::istream& in) : in_(in) {}
    bool Read(char* data, std::size_t size, std::size_t& got, int* error) override;

  private:
    std::istream& in_;
};

// Like the source, it borrows the stream and neither opens nor closes it. A stream already in a
// failed state makes the first Write fail.
class OstreamSink : public cli::ByteSink {
  public:
    explicit OstreamSink(std::ostream& out) : out_(out) {}
    bool Write(const char* data, std::size_t size, int* error) override;
    bool Flush(int* error) override;

  private:
    std::ostream& out_;
};

// The view is also the read position: each Read cuts what it delivered off the front, and an empty
// view gives got as 0. The bytes belong to the caller and must stay alive.
class BytesSource : public cli::ByteSource {
  public:
    explicit BytesSource(std::string_view bytes) : rest_(bytes) {}
    bool Read(char* data, std::size_t size, std::size_t& got, int* error) override;

  private:
    std::string_view rest_;
};

// Appends to the caller's string and keeps what is already in it. With nothing buffered, Flush has
// no work to do.
class StringSink : public cli::ByteSink {
  public:
    explicit StringSink(std::string& out) : out_(out) {}
    bool Write(const char* data, std::size_t size, int* error) override;
    bool Flush(int*) override { return true; }

  private:
    std::string& out_;
};

}  // namespace sorivant::lib
