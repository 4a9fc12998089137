// Byte streams over C++ streams, so the library converts a stream exactly
// as sorivant-convert converts a file.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "core/stream/ByteStreams.h"

namespace sorivant::lib {

class IstreamSource : public ByteSource {
  public:
    explicit IstreamSource(std::istream& in) : in_(in) {}
    bool Read(char* data, std::size_t size, std::size_t& got, int* error) override;

  private:
    std::istream& in_;
};

class OstreamSink : public ByteSink {
  public:
    explicit OstreamSink(std::ostream& out) : out_(out) {}
    bool Write(const char* data, std::size_t size, int* error) override;
    bool Flush(int* error) override;

  private:
    std::ostream& out_;
};

}  // namespace sorivant::lib
