// For a command that needs the whole text at once (--explain): read all of
// it, decode it in the detected or forced encoding, transform it, and write
// the result in that same encoding, byte order mark included.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/ByteStreams.h"
#include "cli/StreamConvert.h"
#include "core/codecs/TextEncoding.h"

namespace sorivant::cli {

using TextTransform = std::function<std::u16string(std::u16string_view)>;

// Reports as ConvertStream does; nothing is written for an undecodable input.
StreamResult TransformWhole(ByteSource& in, ByteSink& out, std::optional<TextEncoding> force,
                            const TextTransform& transform);

}  // namespace sorivant::cli
