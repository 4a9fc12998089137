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
    InsideWord,  // its change starts or ends inside a word
    Word,        // the word read there is not the row's
    Register,    // the sentence's register is not one of the row's
};

struct HeldBack {
    std::size_t position;  // 0-based, in UTF-16 units of the text the filter was started on
    std::uint32_t row;     // 0-based
    HeldBackReason reason;
};

struct DicRow;

// A row in another form than the dictionary's, offered at a place: a row
// ending in 。 as it stands where a line end ends the sentence (rows cannot
// hold a line end).
struct RowForm {
    std::uint32_t row;   // 0-based: where it stands in file order
    const DicRow* form;  // its source and dialect there; lives as long as the filter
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

    // Whether a row in another form may start with c; a quick test the scan
    // makes of every character before it looks further.
    virtual bool MayOfferAt(char16_t) const { return false; }
    // Appends the rows that apply at pos in another form, which the filter
    // allows there; they compete with the dictionary's rows in file order.
    virtual void OfferForms(std::size_t, std::vector<RowForm>&) {}
};

}  // namespace sorivant
