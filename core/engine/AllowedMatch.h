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

    struct Choice {
        std::uint32_t row;   // PrefixIndex::kNoRow when none
        const DicRow* form;  // the row as it applies here; null when none
    };

    // The row for text[at...], at a double-byte character; text is the
    // text filter was started on.
    Choice Find(std::u16string_view text, std::size_t at);

    CandidateFilter& Filter() const { return filter_; }

  private:
    const Dictionary& dic_;
    CandidateFilter& filter_;
    // Kept between calls so that a scan allocates once.
    std::vector<std::uint32_t> rows_;
    std::vector<RowForm> forms_;
};

}  // namespace sorivant
