/*
 * Adapts C++ streams to the byte stream interfaces, turning stream state into a bool and EIO,
 * since the streams carry no errno.
 */
#include "lib/StdByteStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sorivant::lib {

bool IstreamSource::Read(char* data, std::size_t size, std::size_t& got, int* error) {
    got = 0;
    // With 10 bytes left and a size of 64, the read sets eofbit and failbit, got becomes 10 and
    // the result is true: a short count means the end.
    while (got < size && in_) {
        in_.read(data + got, static_cast<std::streamsize>(size - got));
        got += static_cast<std::size_t>(in_.gcount());
    }
    // The end of the input sets failbit with eofbit; failbit alone is a failure.
    if (in_.bad() || (in_.fail() && !in_.eof())) {
        *error = EIO;
        return false;
    }
    return true;
}

bool OstreamSink::Write(const char* data, std::size_t size, int* error) {
    out_.write(data, static_cast<std::streamsize>(size));
    if (out_) return true;
    *error = EIO;
    return false;
}

bool OstreamSink::Flush(int* error) {
    out_.flush();
    if (out_) return true;
    *error = EIO;
    return false;
}

}  // namespace sorivant::lib
