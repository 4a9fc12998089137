// A file's bytes converted as they are handed over, in the file's own
// encoding, so a large file never has to be held whole: the core's stream
// converter, with the dictionary it converts by kept alive beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/dictionary/Dictionary.h"
#include "core/stream/StreamConverter.h"

namespace sorivant::web {

class WebFileConverter {
  public:
    WebFileConverter(DictionaryPtr dic, std::optional<TextEncoding> forced)
        : dic_(std::move(dic)), converter_(*dic_, forced) {}
    // Appends to out the converted bytes that are ready.
    void Feed(std::string_view bytes, std::string& out) { converter_.Feed(bytes, out); }
    // Appends the rest; the result is final after this.
    void Finish(std::string& out) { converter_.Finish(out); }
    const StreamResult& Result() const { return converter_.Result(); }

  private:
    DictionaryPtr dic_;
    StreamConverter converter_;
};

}  // namespace sorivant::web
