/*
 * Holds the whole input in memory, decodes it, and runs transform once over the full text before
 * anything is written. The first step that fails sets the status and ends the call.
 */
#include "cli/WholeText.h"

namespace sorivant::cli {

StreamResult TransformWhole(ByteSource& in, ByteSink& out, std::optional<TextEncoding> force,
                            const TextTransform& transform) {
    StreamResult result;
    std::string bytes;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kBlockBytes);
        std::size_t got = 0;
        if (!in.Read(bytes.data() + at, kBlockBytes, got, &result.error)) {
            result.status = StreamResult::Status::ReadFailed;
            return result;
        }
        bytes.resize(at + got);
        // A short count, 0 included, is taken as the end; an input of exactly kBlockBytes
        // therefore needs a second read.
        if (got < kBlockBytes) break;
    }
    // A forced encoding reads a byte order mark as a character.
    result.encoding = force ? *force : DetectEncoding(bytes);
    DecodeProblems problems;
    const std::u16string text = force ? DecodeTextBody(bytes, *force, &problems)
                                      : DecodeText(bytes, result.encoding, &problems);
    if (!problems.empty()) {
        result.status = StreamResult::Status::Undecodable;
        // Offsets count from 0, badByte from 1: a fault in the very first byte is reported as 1.
        result.badByte = problems.offsets.front() + 1;
        return result;
    }
    // Swapping with a temporary gives the input buffer back, which clear() need not do, before
    // transform and the encoder build their own.
    std::string().swap(bytes);
    const std::string encoded =
        force ? EncodeTextBody(transform(text), *force, &result.unmappable)
              : EncodeText(transform(text), result.encoding, &result.unmappable);
    if (!out.Write(encoded.data(), encoded.size(), &result.error) || !out.Flush(&result.error))
        result.status = StreamResult::Status::WriteFailed;
    return result;
}

}  // namespace sorivant::cli
