#include "core/engine/ConversionEngine.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/dictionary/PrefixIndex.h"
#include "core/engine/AllowedMatch.h"

namespace sorivant {
namespace {
// Units converted between clock reads: a clock read costs about as much as a
// few dozen characters, and a slice this size takes well under a millisecond.
constexpr std::size_t kUnitsPerClockCheck = 4096;
}  // namespace

ConversionEngine::ConversionEngine(DictionaryPtr dic, std::u16string input)
    : dic_(std::move(dic)), input_(std::move(input)) {
    // Dialect output is usually about as long as its input.
    output_.reserve(input_.size() + input_.size() / 8);
}

namespace {

// The first matching row, as the specified scan takes it.
struct FirstRow {
    const std::vector<DicRow>& rows;
    const PrefixIndex& index;
    static constexpr bool Offers(char16_t) { return false; }
    const DicRow* operator()(const char16_t* s, std::size_t n, std::size_t at) const {
        const std::uint32_t row = index.Find({s + at, n - at});
        return row == PrefixIndex::kNoRow ? nullptr : &rows[row];
    }
};

// The first matching row a filter allows, in the form it takes there.
struct FirstAllowedRow {
    AllowedMatch& match;
    bool Offers(char16_t c) const { return match.Filter().MayOfferAt(c); }
    const DicRow* operator()(const char16_t* s, std::size_t n, std::size_t at) const {
        return match.Find({s, n}, at).form;
    }
};

// Converts s[pos, stop) of a text of n units onto the end of out. Returns
// where it stopped: stop, or past it when a replacement ran over.
template <class Lookup>
std::size_t ConvertRange(const Dictionary& dic, const char16_t* s, std::size_t n, std::size_t pos,
                         std::size_t stop, std::u16string& out, Lookup lookup) {
    const PrefixIndex& index = dic.Index();
    // Characters that are not replaced are copied a run at a time.
    std::size_t copyFrom = pos;
    while (pos < stop) {
        // The filter runs branch-free over a block, leaving one bit per
        // position that may match; only those are looked up.
        const std::size_t base = pos;
        const std::size_t blockEnd = std::min(base + 64, stop);
        std::uint64_t candidates = 0;
        std::size_t i = base;
        // Away from the end the two following characters need no bounds test.
        for (const std::size_t safeEnd = std::min(blockEnd, n - std::min<std::size_t>(n, 2));
             i < safeEnd; ++i)
            candidates |=
                std::uint64_t{index.MayMatchAt(s[i], s[i + 1], s[i + 2]) || lookup.Offers(s[i])}
                << (i - base);
        for (; i < blockEnd; ++i) {
            const char16_t c1 = i + 1 < n ? s[i + 1] : u'\0';
            const char16_t c2 = i + 2 < n ? s[i + 2] : u'\0';
            candidates |= std::uint64_t{index.MayMatchAt(s[i], c1, c2) || lookup.Offers(s[i])}
                          << (i - base);
        }
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(candidates));
            if (at < pos) continue;  // inside the previous replacement
            const DicRow* hit = lookup(s, n, at);
            // An empty replacement ends the search yet copies the character.
            if (hit == nullptr || hit->DialectText.empty()) continue;
            const DicRow& matched = *hit;
            out.append(s + copyFrom, at - copyFrom);
            out += matched.DialectText;
            pos = at + matched.SourceText.size();
            copyFrom = pos;
        }
        pos = std::max(pos, blockEnd);
    }
    out.append(s + copyFrom, pos - copyFrom);
    return pos;
}

std::size_t ConvertRange(const Dictionary& dic, std::u16string_view text, std::size_t pos,
                         std::size_t stop, std::u16string& out, AllowedMatch* match) {
    if (match == nullptr)
        return ConvertRange(dic, text.data(), text.size(), pos, stop, out,
                            FirstRow{dic.DicTable(), dic.Index()});
    return ConvertRange(dic, text.data(), text.size(), pos, stop, out, FirstAllowedRow{*match});
}

}  // namespace

ConversionEngine::ConversionEngine(DictionaryPtr dic, std::u16string input,
                                   std::unique_ptr<CandidateFilter> filter)
    : ConversionEngine(std::move(dic), std::move(input)) {
    filter_ = std::move(filter);
    if (filter_) {
        filter_->Start(input_);
        match_ = std::make_unique<AllowedMatch>(*dic_, *filter_);
    }
}

ConversionEngine::~ConversionEngine() = default;

void ConversionEngine::ConvertUnits(std::size_t maxUnits) {
    pos_ = ConvertRange(*dic_, input_, pos_, std::min(input_.size(), pos_ + maxUnits), output_,
                        match_.get());
}

bool ConversionEngine::Run(std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!Done()) {
        ConvertUnits(kUnitsPerClockCheck);
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    return Done();
}

void ConversionEngine::RunToEnd() { ConvertUnits(input_.size()); }

std::u16string ConversionEngine::TakeResult() { return std::move(output_); }

namespace {
std::size_t ConvertStarted(const Dictionary& dic, std::u16string_view text, std::size_t until,
                           std::u16string& out, CandidateFilter* filter) {
    if (filter == nullptr) return ConvertRange(dic, text, 0, until, out, nullptr);
    filter->Start(text);
    AllowedMatch match(dic, *filter);
    return ConvertRange(dic, text, 0, until, out, &match);
}
}  // namespace

void ConvertTextAppend(const Dictionary& dic, std::u16string_view text, std::u16string& out,
                       CandidateFilter* filter) {
    out.reserve(out.size() + text.size() + text.size() / 8);
    ConvertStarted(dic, text, text.size(), out, filter);
}

std::size_t ConvertTextUntil(const Dictionary& dic, std::u16string_view text, std::size_t until,
                             std::u16string& out, CandidateFilter* filter) {
    return ConvertStarted(dic, text, std::min(until, text.size()), out, filter);
}

std::size_t ConvertTextRange(const Dictionary& dic, std::u16string_view text, std::size_t pos,
                             std::size_t stop, std::u16string& out, CandidateFilter* filter) {
    stop = std::min(stop, text.size());
    if (filter == nullptr) return ConvertRange(dic, text, pos, stop, out, nullptr);
    AllowedMatch match(dic, *filter);
    return ConvertRange(dic, text, pos, stop, out, &match);
}

std::u16string ConvertText(const DictionaryPtr& dic, std::u16string text, CandidateFilter* filter) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    ConvertStarted(*dic, text, text.size(), out, filter);
    return out;
}

}  // namespace sorivant
