// Where places in a text land in its conversion: a cursor or a selection
// edge given as an offset into the input, found again in the output by
// following the same substitutions.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/Dictionary.h"
#include "core/engine/CandidateFilter.h"

namespace sorivant {

// Offsets into the output. A place between two substitutions, or in text
// that is copied, lands on one offset (start == end); a place inside a
// replaced source lands on the bounds of its dialect text.
struct MappedPlace {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const MappedPlace&, const MappedPlace&) = default;
};

// Maps the places in slices, as ConversionEngine converts, so a window stays
// live. input must outlive the mapper; places past its end go to its end.
// With a filter (a fresh one, the mapper's alone) it follows the conversion
// that asks one.
class PlaceMapper {
  public:
    PlaceMapper(DictionaryPtr dic, std::u16string_view input, std::vector<std::size_t> places,
                std::unique_ptr<CandidateFilter> filter = nullptr);
    ~PlaceMapper();
    PlaceMapper(const PlaceMapper&) = delete;
    PlaceMapper& operator=(const PlaceMapper&) = delete;

    // Maps until done or until about budget has passed; true when done.
    bool Run(std::chrono::steady_clock::duration budget);
    // The place given at index i of the constructor's places; call once done.
    MappedPlace Mapped(std::size_t i) const { return mapped_[i]; }

  private:
    // Converts from pos_ towards the next unmapped place, at most a chunk.
    void Step();
    // The dialect length of the replacement that ran from before a place,
    // of the range converted from from, to pos_.
    std::size_t LastDialectLength(std::size_t from) const;

    class Watch;
    DictionaryPtr dic_;
    std::unique_ptr<Watch> watch_;  // the filter, and the rows it let through
    std::u16string_view input_;
    std::vector<std::size_t> places_;
    std::vector<std::size_t> order_;  // indices into places_, by offset
    std::size_t next_ = 0;            // into order_
    std::size_t pos_ = 0;             // input converted so far
    std::size_t out_ = 0;             // its output's length
    std::u16string scratch_;
    std::vector<MappedPlace> mapped_;
};

// All at once.
std::vector<MappedPlace> MapPlaces(const DictionaryPtr& dic, std::u16string_view input,
                                   const std::vector<std::size_t>& places,
                                   std::unique_ptr<CandidateFilter> filter = nullptr);

}  // namespace sorivant
