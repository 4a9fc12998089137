// What a stream's decoded text goes through before it is encoded again (the
// conversion, or --explain's listing), and what a stream reports at its end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant {

// The read size of the streams: about a megabyte, cut after a line end.
inline constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

struct StreamResult {
    enum class Status { Ok, ReadFailed, WriteFailed, Undecodable };
    Status status = Status::Ok;
    int error = 0;                                // errno for ReadFailed and WriteFailed
    std::size_t badByte = 0;                      // Undecodable: the first bad byte, 1-based
    std::string_view unread;                      // Undecodable: an encoding not read, named
    TextEncoding encoding = TextEncoding::Cp932;  // what was read and written
    std::size_t unmappable = 0;                   // characters the output encoding could not hold
};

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
    // through independently, each onto an out of its own (on several threads
    // at once), and there is nothing to finish.
    virtual bool Independent() const { return false; }
    // True when it does much work per character (it reads words): an
    // independent text is then cut into smaller parts, spread over every core.
    virtual bool Heavy() const { return false; }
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

}  // namespace sorivant
