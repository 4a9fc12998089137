// A dictionary as the page holds it: the rows and, for a shipped dictionary,
// the source line each row came from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/Dictionary.h"
#include "core/dictionary/RowMap.h"

namespace sorivant::web {

// One substitution with its place in the input and in the output, in UTF-16
// units from 0, for marking it in both texts.
struct MarkedSubstitution {
    std::uint32_t inStart, inEnd, outStart, outEnd;
    std::uint32_t line, column;  // 1-based, as --explain counts them
    std::uint32_t dictionaryLine;  // 1-based: the row's line in the dictionary file
};

class WebDictionary {
  public:
    explicit WebDictionary(DictionaryPtr dic) : dic_(std::move(dic)) {}

    const Dictionary& Dic() const { return *dic_; }
    const DictionaryPtr& Ptr() const { return dic_; }

    // Takes the row map text when it describes exactly these rows; false
    // (and no origins) otherwise, so a user's own dictionary shows as it is.
    bool SetRowMap(const std::string& text);
    // The source line that made row, or empty without a row map.
    std::u16string OriginOf(std::size_t row) const;

    std::u16string Convert(const std::u16string& text) const;
    // The substitutions Convert makes in text, placed in its output.
    std::vector<MarkedSubstitution> Mark(std::u16string_view text) const;

  private:
    DictionaryPtr dic_;
    RowMap rows_{{}};
};

}  // namespace sorivant::web
