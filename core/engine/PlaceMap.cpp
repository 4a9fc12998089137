#include "core/engine/PlaceMap.h"

#include <algorithm>
#include <numeric>

#include "core/engine/ConversionEngine.h"
#include "core/engine/Substitutions.h"

namespace sorivant {
namespace {
// Input converted between clock reads.
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

PlaceMapper::PlaceMapper(DictionaryPtr dic, std::u16string_view input,
                         std::vector<std::size_t> places)
    : dic_(std::move(dic)),
      input_(input),
      places_(std::move(places)),
      order_(places_.size()),
      mapped_(places_.size()) {
    for (std::size_t& place : places_) place = std::min(place, input_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::size_t a, std::size_t b) { return places_[a] < places_[b]; });
}

bool PlaceMapper::Run(std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (next_ < order_.size()) {
        Step();
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    return next_ == order_.size();
}

void PlaceMapper::Step() {
    const std::size_t target = places_[order_[next_]];
    if (pos_ < target) {
        const std::size_t from = pos_;
        scratch_.clear();
        pos_ +=
            ConvertTextUntil(*dic_, input_.substr(from), std::min(kChunk, target - from), scratch_);
        out_ += scratch_.size();
        if (pos_ > target) {
            // The last replacement began before the place and ended past it;
            // its dialect text ends the output so far.
            const std::vector<Substitution> found =
                FindSubstitutions(*dic_, input_.substr(from, pos_ - from));
            const std::size_t dialect =
                dic_->DicTable()[found.back().dictionaryLine - 1].DialectText.size();
            for (; next_ < order_.size() && places_[order_[next_]] < pos_; ++next_)
                mapped_[order_[next_]] = {out_ - dialect, out_};
        }
    }
    for (; next_ < order_.size() && places_[order_[next_]] == pos_; ++next_)
        mapped_[order_[next_]] = {out_, out_};
}

std::vector<MappedPlace> MapPlaces(const DictionaryPtr& dic, std::u16string_view input,
                                   const std::vector<std::size_t>& places) {
    PlaceMapper mapper(dic, input, places);
    while (!mapper.Run(std::chrono::hours(1))) {
    }
    std::vector<MappedPlace> out;
    for (std::size_t i = 0; i < places.size(); ++i) out.push_back(mapper.Mapped(i));
    return out;
}

}  // namespace sorivant
