// A whole input converted as its bytes come, on the caller's thread, in
// memory bounded by the pieces it is fed: push bytes in, take bytes out. The
// output is the same as converting the whole input at once (ConvertStream
// in lib/ is the same on several threads).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"
#include "core/stream/BlockStepper.h"
#include "core/stream/StreamDecoder.h"
#include "core/stream/TextStep.h"

namespace sorivant {

class StreamConverter {
  public:
    // The conversion. Unless forced, the encoding is detected as the bytes
    // come, and the output is written in it, its byte order mark included;
    // code page 932 output keeps the input's codes among duplicates.
    explicit StreamConverter(const Dictionary& dic,
                             std::optional<TextEncoding> force = std::nullopt);
    // Any other step; it must outlive the converter.
    StreamConverter(const Dictionary& dic, TextStep& step, std::optional<TextEncoding> force);
    StreamConverter(const StreamConverter&) = delete;
    StreamConverter& operator=(const StreamConverter&) = delete;

    // Takes the next bytes and appends to out what is ready. False once the
    // input proved undecodable: everything before the bad byte is out, and
    // Result() says where; later bytes are ignored.
    bool Feed(std::string_view bytes, std::string& out);
    // The input ended: appends the rest.
    const StreamResult& Finish(std::string& out);

    // Status Ok or Undecodable, the encoding read and the characters the
    // output encoding could not hold, as far as the input has gone.
    const StreamResult& Result() const { return result_; }

  private:
    bool Pass(std::string_view bytes, bool end, std::string& out);

    ConvertStep convert_;
    BlockStepper stepper_;
    StreamDecoder decoder_;
    // The last bytes fed go through only with the next, so the decoder
    // learns that bytes are the input's last together with the bytes.
    std::string held_;
    std::u16string text_;
    std::string kept_;  // code page 932 bytes converted as they are
    bool bomWritten_ = false;
    bool stopped_ = false;
    StreamResult result_;
};

}  // namespace sorivant
