#include "core/ConversionEngine.h"

#include <algorithm>


namespace sorivant {
namespace {
// Units converted between clock reads: a clock read costs about as much as a
// few dozen characters, and a slice this size takes well under a millisecond.
constexpr std::size_t kUnitsPerClockCheck = 4096;
}  // namespace

ConversionEngine::ConversionEngine(DictionaryPtr dic, std::u16string SrcText)
    : dic_(std::move(dic)), SrcText_(std::move(SrcText)) {
    // Dialect output is usually about as long as its input.
    DstText_.reserve(SrcText_.size() + SrcText_.size() / 8);
}

void ConversionEngine::ConvertUnits(std::size_t maxUnits) {
    const char16_t* s = SrcText_.data();
    const std::size_t n = SrcText_.size();
    const std::size_t stop = std::min(n, pos_ + maxUnits);
    const std::vector<DicRow>& DicTable = dic_->DicTable();
    const PrefixIndex& index = dic_->Index();
    while (pos_ < stop) {
        const char16_t c = s[pos_];
        // The index holds only rows that start with a double-byte character,
        // so this also makes the double-byte test.
        if (index.MayStartAt(c)) {
            const std::uint32_t row = index.Find({s + pos_, n - pos_});
            if (row != PrefixIndex::kNoRow) {
                const DicRow& matched = DicTable[row];
                // An empty replacement ends the search yet copies the character.
                if (!matched.DialectText.empty()) {
                    DstText_ += matched.DialectText;
                    pos_ += matched.SourceText.size();
                    continue;
                }
            }
        }
        DstText_.push_back(c);
        ++pos_;
    }
}

bool ConversionEngine::Run(std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!Done()) {
        ConvertUnits(kUnitsPerClockCheck);
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    return Done();
}

void ConversionEngine::RunToEnd() { ConvertUnits(SrcText_.size()); }

std::u16string ConversionEngine::TakeResult() { return std::move(DstText_); }

std::u16string ConvertText(const DictionaryPtr& dic, std::u16string text) {
    ConversionEngine engine(dic, std::move(text));
    engine.RunToEnd();
    return engine.TakeResult();
}

}  // namespace sorivant
