// The reading half of a stream: bytes in as they come, text out, the
// encoding decided on the way (DetectEncoding's rule: a byte order mark
// decides; ASCII decides nothing; from the first other byte, up to
// kDetectionWindow bytes decide, and the decision holds for the stream).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/codecs/Cp932Choices.h"
#include "core/codecs/TextEncoding.h"

namespace sorivant {

class StreamDecoder {
  public:
    // A forced encoding reads a byte order mark as a character.
    explicit StreamDecoder(std::optional<TextEncoding> force);

    // Takes the next bytes of the input (end: they are its last) and appends
    // the text they complete; an incomplete last character waits for the
    // next bytes. False at an undecodable byte: text then holds everything
    // before it, BadByte() says where, and nothing more may be fed.
    bool Feed(std::string_view bytes, bool end, std::u16string& text);

    // The encoding the text so far is written back in: until a byte decides
    // it the text is ASCII, which code page 932 writes alike.
    TextEncoding Encoding() const { return encoding_; }
    // The input's byte order mark, which goes out before its text.
    std::string_view ByteOrderMark() const { return bom_; }
    // The codes the input chose among code page 932's duplicates, so far.
    const Cp932Choices& Choices() const { return choices_; }
    // The first undecodable byte, 1-based; 0 while there is none.
    std::size_t BadByte() const { return badByte_; }

  private:
    enum class Phase { Start, Undecided, Decided };
    bool Decode(bool end, std::u16string& text);

    Phase phase_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    std::string_view bom_;
    std::string pending_;     // read, not yet decoded
    std::size_t offset_ = 0;  // input offset of pending_'s first byte
    Cp932Choices choices_;
    std::size_t badByte_ = 0;
};

}  // namespace sorivant
