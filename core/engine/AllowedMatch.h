// The first row, in file order, that matches at a place and that a
// CandidateFilter allows there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/dictionary/Dictionary.h"
#include "core/engine/CandidateFilter.h"

namespace sorivant {

class AllowedMatch {
  public:
    AllowedMatch(const Dictionary& dic, CandidateFilter& filter) : dic_(dic), filter_(filter) {}

    // The row for text[at...], at a double-byte character, or
    // PrefixIndex::kNoRow; text is the text filter was started on.
    std::uint32_t Find(std::u16string_view text, std::size_t at);

  private:
    const Dictionary& dic_;
    CandidateFilter& filter_;
    std::vector<std::uint32_t> rows_;  // kept between calls so that a scan allocates once
};

}  // namespace sorivant
