// A judge the scan may consult before a row replaces text: the conversion
// that reads words asks it whether a row fits the words at a place. Without
// one the scan takes the first matching row, as it always does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorivant {

class CandidateFilter {
  public:
    virtual ~CandidateFilter() = default;

    // The text the next questions are about, whole; places are counted in it.
    virtual void Start(std::u16string_view text) = 0;

    // Whether row (0-based) may replace text[pos, pos + length), length being
    // its source's length. Asked in file order among the rows whose source
    // matches at pos, until one is allowed.
    virtual bool Allows(std::uint32_t row, std::size_t pos, std::size_t length) = 0;
};

}  // namespace sorivant
