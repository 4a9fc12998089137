// The converting half of a stream: decoded text in as it comes, encoded
// bytes out. Text is stepped through up to its last line end (exact, as no
// source of a file's dictionary holds a line end); a text without line ends
// is cut where no source reaching past the cut can start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/codecs/Cp932Choices.h"
#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"
#include "core/engine/Cp932Conversion.h"
#include "core/stream/TextStep.h"

namespace sorivant {

class BlockStepper {
  public:
    // converts: step is the conversion, so a code page 932 input may be
    // converted as its bytes (TakesBytes).
    BlockStepper(const Dictionary& dic, TextStep& step, bool converts = false);
    virtual ~BlockStepper() = default;
    BlockStepper(const BlockStepper&) = delete;
    BlockStepper& operator=(const BlockStepper&) = delete;

    // The encoding what is taken next is written in, and for code page 932
    // the input's codes among duplicates; choices must outlive the next Take.
    void Output(TextEncoding encoding, const Cp932Choices* choices);

    // Takes the next decoded text and appends to out the bytes of all that
    // can be written already. end: no text follows; broken: the input
    // stopped at an undecodable byte, so the step is not finished.
    void Take(std::u16string_view text, bool end, bool broken, std::string& out);

    std::size_t Unmappable() const { return unmappable_; }

    // True when a code page 932 input written back as code page 932 may be
    // taken as its bytes, not decoded (StreamDecoder's keepCp932).
    bool TakesBytes() const { return takesBytes_; }
    // Take for such bytes, which follow the bytes taken before; the text
    // taken after them may only follow bytes that were all ASCII. False at
    // the first byte that is not code page 932 text: everything before it is
    // out, BadByte() says where, and nothing more may be taken.
    bool TakeBytes(std::string_view bytes, bool end, std::string& out);
    // The first bad byte of the bytes taken, 1-based; 0 while there is none.
    std::size_t BadByte() const { return badByte_; }

  protected:
    // Steps through text, which ends just after a line end or at the end of
    // the input, and appends it encoded to out. Only for an Independent step,
    // with nothing held over, so its parts may go separately.
    virtual void StepLines(std::u16string_view text, std::string& out);
    // The same for bytes (TakeBytes), converted into out as far as their
    // first bad byte.
    virtual Cp932Scan StepByteLines(std::string_view bytes, std::string& out);
    const Cp932PrefixIndex& ByteIndex() const { return index_; }

    TextStep& Step() { return step_; }
    TextEncoding Encoding() const { return encoding_; }
    const Cp932Choices* Choices() const {
        return encoding_ == TextEncoding::Cp932 ? choices_ : nullptr;
    }
    void AddUnmappable(std::size_t n) { unmappable_ += n; }

  private:
    bool ScanBytes(std::string_view bytes, bool end, std::string& out);

    TextStep& step_;
    const Cp932PrefixIndex& index_;
    const std::size_t reach_;
    const bool cutAtLineEnds_;
    const bool takesBytes_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    const Cp932Choices* choices_ = nullptr;
    std::u16string text_;          // decoded, not yet stepped through
    std::u16string converted_;     // stepped through, not yet encoded
    std::string bytes_;            // taken as bytes, not yet converted
    std::size_t bytesOffset_ = 0;  // where bytes_ starts among the bytes taken
    std::size_t badByte_ = 0;
    std::size_t unmappable_ = 0;
};

}  // namespace sorivant
