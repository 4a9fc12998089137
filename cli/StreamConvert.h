// The conversion of a whole input in blocks, in constant memory: each block
// is cut just after its last line end (exact, as no source holds a line end),
// converted, encoded and written before the next is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// What the decoded text goes through before it is encoded again: the
// conversion, or --explain's listing.
class TextStep {
  public:
    virtual ~TextStep() = default;
    // Works through the positions of text before until onto the end of out
    // and returns where it stopped: until, or past it when a replacement that
    // starts before until ends later. The rest of text is only looked at. Each
    // call gets the text that follows what the calls before consumed.
    virtual std::size_t Step(std::u16string_view text, std::size_t until, std::u16string& out) = 0;
    // What follows the last step, when the input ended cleanly.
    virtual void Finish(std::u16string&) {}
    // True when parts of the text cut just after line ends can be stepped
    // through on several threads at once, each onto an out of its own, and
    // there is nothing to finish.
    virtual bool Independent() const { return false; }
};

// The conversion itself: ConvertTextUntil.
class ConvertStep : public TextStep {
  public:
    explicit ConvertStep(const Dictionary& dic) : dic_(dic) {}
    std::size_t Step(std::u16string_view text, std::size_t until, std::u16string& out) override;
    bool Independent() const override { return true; }

  private:
    const Dictionary& dic_;
};

// Reads everything from in and writes what step makes of it to out. Unless
// forced, the encoding is detected as the bytes come (DetectEncoding: ASCII
// decides nothing, and the first bytes that do decide hold for the stream),
// and the output is written in it, its byte order mark included; code page
// 932 output keeps the input's codes among duplicates (Cp932Choices). On an
// undecodable byte everything before it is written, then the stream stops.
// blockBytes is the read size; tests make it small.
StreamResult TransformStream(const Dictionary& dic, TextStep& step, ByteSource& in, ByteSink& out,
                             std::optional<TextEncoding> force,
                             std::size_t blockBytes = kBlockBytes);

// TransformStream with the conversion.
StreamResult ConvertStream(const Dictionary& dic, ByteSource& in, ByteSink& out,
                           std::optional<TextEncoding> force, std::size_t blockBytes = kBlockBytes);

}  // namespace sorivant::cli
