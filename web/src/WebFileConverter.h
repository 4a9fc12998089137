// A file's bytes converted as they are handed over, in the file's own
// encoding, so a large file never has to be held whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant::web {

struct FileConversionResult {
    bool undecodable = false;
    std::size_t badByte = 0;  // the first byte that is not text, 1-based
    TextEncoding encoding = TextEncoding::Cp932;
    std::size_t unmappable = 0;
};

class WebFileConverter {
  public:
    WebFileConverter(DictionaryPtr dic, std::optional<TextEncoding> forced);
    // Appends to out the converted bytes that are ready.
    void Feed(std::string_view bytes, std::string& out);
    // Appends the rest; the result is final after this.
    void Finish(std::string& out);
    FileConversionResult Result() const { return result_; }

  private:
    DictionaryPtr dic_;
    std::optional<TextEncoding> forced_;
    std::string pending_;
    FileConversionResult result_;
};

}  // namespace sorivant::web
