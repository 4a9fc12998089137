// The conversion of a whole input in blocks, in constant memory, on several
// threads: one reads and decodes the next block while others convert and
// encode the current one in parts cut after line ends, and the parts are
// written in order. The output is the same as StreamConverter's.
#pragma once

#include <cstddef>
#include <optional>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"
#include "core/stream/ByteStreams.h"
#include "core/stream/TextStep.h"

namespace sorivant::lib {

// Reads everything from in and writes what step makes of it to out. Unless
// forced, the encoding is detected as the bytes come and the output is
// written in it (StreamDecoder). On an undecodable byte everything before it
// is written, then the stream stops. blockBytes is the read size; tests make
// it small.
StreamResult TransformStream(const Dictionary& dic, TextStep& step, ByteSource& in, ByteSink& out,
                             std::optional<TextEncoding> force,
                             std::size_t blockBytes = kBlockBytes);

// TransformStream with the conversion.
StreamResult ConvertStream(const Dictionary& dic, ByteSource& in, ByteSink& out,
                           std::optional<TextEncoding> force, std::size_t blockBytes = kBlockBytes);

}  // namespace sorivant::lib
