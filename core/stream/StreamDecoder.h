// The reading half of a stream: bytes in as they come, text out, the
// encoding decided on the way (DetectEncoding's rule: a byte order mark
// decides; ASCII decides nothing; from the first other byte, up to
// kDetectionWindow bytes decide, and the decision holds for the stream).
// What FindUnreadEncoding would find stops it as an undecodable byte would.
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
    // A forced encoding reads a byte order mark as a character. With
    // keepCp932, code page 932 is not decoded: see Feed.
    explicit StreamDecoder(std::optional<TextEncoding> force, bool keepCp932 = false);

    // Takes the next bytes of the input (end: they are its last) and appends
    // the text they complete; an incomplete last character waits for the
    // next bytes. False at an undecodable byte: text then holds everything
    // before it, BadByte() says where, and nothing more may be fed.
    // With keepCp932, the bytes of a code page 932 input (and the ASCII
    // before any byte decides) go to kept instead, whole characters as they
    // came, unchecked; once anything went to text, nothing more goes to kept.
    bool Feed(std::string_view bytes, bool end, std::u16string& text, std::string* kept = nullptr);

    // The encoding the text so far is written back in: until a byte decides
    // it the text is ASCII, which code page 932 writes alike.
    TextEncoding Encoding() const { return encoding_; }
    // The input's byte order mark, which goes out before its text.
    std::string_view ByteOrderMark() const { return bom_; }
    // The codes the input chose among code page 932's duplicates, so far.
    const Cp932Choices& Choices() const { return choices_; }
    // True while every byte fed has gone to kept.
    bool Keeps() const { return keepCp932_; }
    // The first undecodable byte, 1-based; 0 while there is none.
    std::size_t BadByte() const { return badByte_; }
    // When that byte shows an encoding the tool does not read
    // (FindUnreadEncoding): its name; else empty.
    std::string_view Unread() const { return unread_; }

  private:
    enum class Phase { Start, Undecided, Decided };
    bool Decode(std::string_view bytes, bool end, std::u16string& text, std::string* kept);
    bool Refuse(std::string_view encoding, std::size_t at);

    Phase phase_;
    bool keepCp932_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    std::string_view bom_;
    std::string pending_;     // read, not yet decoded, when the bytes fed did not end it
    std::size_t offset_ = 0;  // input offset of the first byte not yet decoded
    Cp932Choices choices_;
    std::size_t badByte_ = 0;
    std::string_view unread_;
};

}  // namespace sorivant
