/*
 * Finds where places of the input land in the converted output, by converting the input in order
 * and measuring the output up to each place. Places are sorted first, and each step converts at
 * most about one chunk toward the next unmapped one, moving pos_ in the input and out_ in the
 * output together. A place inside a replaced source gets the whole range of the dialect text; the
 * others get an empty range.
 */
#include "core/engine/PlaceMap.h"

#include <algorithm>
#include <numeric>

#include "core/engine/ConversionEngine.h"
#include "core/engine/Substitutions.h"

namespace sorivant {
namespace {
// Input converted between clock reads; reading words takes ten times as long.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kFilteredChunk = 4 * 1024;
}  // namespace

// Passes the filter's answers on, keeping where the rows it allowed stand, so
// that the replacement reaching past a place is known.
class PlaceMapper::Watch final : public CandidateFilter {
  public:
    explicit Watch(std::unique_ptr<CandidateFilter> inner) : inner_(std::move(inner)) {}
    void Start(std::u16string_view text) override { inner_->Start(text); }
    bool Allows(std::uint32_t row, std::size_t pos, std::size_t length) override {
        if (!inner_->Allows(row, pos, length)) return false;
        allowed.push_back({pos, row, nullptr});
        return true;
    }
    void KeepHeldBack(std::vector<HeldBack>* heldBack) override { inner_->KeepHeldBack(heldBack); }
    bool MayOfferAt(char16_t c) const override { return inner_->MayOfferAt(c); }
    // Offered forms are recorded at once, as the scan takes them without asking Allows. They go in
    // before the dictionary rows at pos are asked, so a backward search meets an allowed
    // dictionary row first.
    void OfferForms(std::size_t pos, std::vector<RowForm>& out) override {
        const std::size_t before = out.size();
        inner_->OfferForms(pos, out);
        for (std::size_t i = before; i < out.size(); ++i)
            allowed.push_back({pos, out[i].row, out[i].form});
    }
    struct Allowed {
        std::size_t pos;
        std::uint32_t row;
        const DicRow* form;  // null: the row as the dictionary has it
    };
    std::vector<Allowed> allowed;  // of the last range converted

  private:
    std::unique_ptr<CandidateFilter> inner_;
};

PlaceMapper::PlaceMapper(DictionaryPtr dic, std::u16string_view input,
                         std::vector<std::size_t> places, std::unique_ptr<CandidateFilter> filter)
    : dic_(std::move(dic)),
      watch_(filter ? std::make_unique<Watch>(std::move(filter)) : nullptr),
      input_(input),
      places_(std::move(places)),
      order_(places_.size()),
      mapped_(places_.size()) {
    // The scan cannot go past the end of the input, so a place beyond it would never be reached
    // and Run would not finish.
    for (std::size_t& place : places_) place = std::min(place, input_.size());
    // Indexes are sorted, not the places, so that results keep the caller's order: places 9 and 2
    // give order_ 1, 0.
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::size_t a, std::size_t b) { return places_[a] < places_[b]; });
    // ConvertTextRange leaves starting the filter to its caller; once is enough, since each chunk
    // is a range of the same whole input.
    if (watch_) watch_->Start(input_);
}

PlaceMapper::~PlaceMapper() = default;

bool PlaceMapper::Run(std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (next_ < order_.size()) {
        // A step comes before the clock is read, so even a zero budget makes progress.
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
        if (watch_) watch_->allowed.clear();
        const std::size_t chunk = watch_ ? kFilteredChunk : kChunk;
        pos_ = ConvertTextRange(*dic_, input_, from, from + std::min(chunk, target - from),
                                scratch_, watch_.get());
        out_ += scratch_.size();
        if (pos_ > target) {
            // The last replacement began before the place and ended past it;
            // its dialect text ends the output so far.
            const std::size_t dialect = LastDialectLength(from);
            // If a source at 10 to 14 became six units and out_ is 20, places 11 to 13 get 14 to
            // 20. Place 14 is left to the loop below, which gives it 20 to 20.
            for (; next_ < order_.size() && places_[order_[next_]] < pos_; ++next_)
                mapped_[order_[next_]] = {out_ - dialect, out_};
        }
    }
    for (; next_ < order_.size() && places_[order_[next_]] == pos_; ++next_)
        mapped_[order_[next_]] = {out_, out_};
}

std::size_t PlaceMapper::LastDialectLength(std::size_t from) const {
    const std::vector<DicRow>& rows = dic_->DicTable();
    // Without a filter nothing was recorded, so the range is searched again from where its scan
    // began. Step calls this only after an overrun, which takes a replacement, so back() has one
    // to return.
    if (!watch_) {
        const std::vector<Substitution> found =
            FindSubstitutions(*dic_, input_.substr(from, pos_ - from));
        return rows[found.back().dictionaryLine - 1].DialectText.size();
    }
    // The row that replaced text last: allowed, with a dialect text, ending at pos_.
    for (auto it = watch_->allowed.rbegin(); it != watch_->allowed.rend(); ++it) {
        const DicRow& row = it->form != nullptr ? *it->form : rows[it->row];
        if (!row.DialectText.empty() && it->pos + row.SourceText.size() == pos_)
            return row.DialectText.size();
    }
    return 0;
}

std::vector<MappedPlace> MapPlaces(const DictionaryPtr& dic, std::u16string_view input,
                                   const std::vector<std::size_t>& places,
                                   std::unique_ptr<CandidateFilter> filter) {
    PlaceMapper mapper(dic, input, places, std::move(filter));
    while (!mapper.Run(std::chrono::hours(1))) {
    }
    std::vector<MappedPlace> out;
    for (std::size_t i = 0; i < places.size(); ++i) out.push_back(mapper.Mapped(i));
    return out;
}

}  // namespace sorivant
