// A judge the scan may consult before a row replaces text: the conversion
// that reads words asks it whether a row fits the words at a place. Without
// one the scan takes the first matching row, as it always does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorivant {

// Why a filter held a row back, for a dictionary's author.
enum class HeldBackReason : std::uint8_t {
    InsideWord,   // its change starts or ends inside a word
    Word,         // the word read there is not the row's
    Register,     // the sentence's register is not one of the row's
    SentenceEnd,  // the row applies only where a sentence ends at a line end
};

struct HeldBack {
    std::size_t position;  // 0-based, in UTF-16 units of the text the filter was started on
    std::uint32_t row;     // 0-based
    HeldBackReason reason;
};

class CandidateFilter {
  public:
    virtual ~CandidateFilter() = default;

    // The text the next questions are about, whole; places are counted in it.
    virtual void Start(std::u16string_view text) = 0;

    // Whether row (0-based) may replace text[pos, pos + length), length being
    // its source's length. Asked in file order among the rows whose source
    // matches at pos, until one is allowed.
    virtual bool Allows(std::uint32_t row, std::size_t pos, std::size_t length) = 0;

    // Appends every row held back from now on to heldBack; null stops.
    virtual void KeepHeldBack(std::vector<HeldBack>* heldBack) = 0;
};

}  // namespace sorivant
