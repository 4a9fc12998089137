// The conversion of a whole input in blocks, in constant memory: each block
// is cut just after its last line end (exact, as no source holds a line end),
// converted, encoded and written before the next is read.
#pragma once

#include <cstddef>
#include <optional>

#include "cli/ByteStreams.h"
#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant::cli {

inline constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

struct StreamResult {
    enum class Status { Ok, ReadFailed, WriteFailed, Undecodable };
    Status status = Status::Ok;
    int error = 0;                                // errno for ReadFailed and WriteFailed
    std::size_t badByte = 0;                      // Undecodable: the first bad byte, 1-based
    TextEncoding encoding = TextEncoding::Cp932;  // what was read and written
    std::size_t unmappable = 0;                   // characters the output encoding could not hold
};

// Converts everything in to out. Unless forced, the encoding is detected from
// the first block (DetectEncodingOfStart) and the output is written in it, its
// byte order mark included. On an undecodable byte the output stops before
// the block that holds it. blockBytes is the read size; tests make it small.
StreamResult ConvertStream(const Dictionary& dic, ByteSource& in, ByteSink& out,
                           std::optional<TextEncoding> force, std::size_t blockBytes = kBlockBytes);

}  // namespace sorivant::cli
