/*
 * Builds the conversion for a mode and runs it on text. In Exact mode no word reading is made and
 * NewFilter gives null; otherwise a build with the analyser makes a WordReading whose filters take
 * part in the scan, and a build without it throws. ConversionStep keeps used filters for later
 * calls.
 */
#include "lib/Conversion.h"

#include "core/engine/ConversionEngine.h"

#if SORIVANT_READS_WORDS
#include "analysis/AnalysisError.h"
#include "analysis/WordReading.h"
#endif

namespace sorivant::lib {

#if SORIVANT_READS_WORDS
struct Conversion::Reading {
    analysis::WordReading words;
};

bool CanReadWords() { return true; }
#else
struct Conversion::Reading {};

bool CanReadWords() { return false; }
#endif

Conversion::Conversion(DictionaryPtr dic, const RowMap& rows, ConversionMode mode)
    : dic_(std::move(dic)), mode_(mode) {
    if (mode_ == ConversionMode::Exact) return;
#if SORIVANT_READS_WORDS
    try {
        // Takes dic_, as the parameter dic was moved from above.
        reading_.reset(new Reading{analysis::WordReading(dic_, rows)});
    } catch (const analysis::AnalysisError& e) {
        throw AnalyserUnavailable(e.Problem(), e.Detail());
    }
#else
    (void)rows;
    throw AnalyserUnavailable(AnalyserProblem::NotBuilt, "");
#endif
}

Conversion::~Conversion() = default;

std::unique_ptr<CandidateFilter> Conversion::NewFilter() const {
#if SORIVANT_READS_WORDS
    if (reading_) return reading_->words.NewFilter();
#endif
    return nullptr;
}

// The lock covers only the pool, not the scan, so calls run side by side: two at once use a filter
// each, and both lie in idle_ afterwards. A null filter is not pooled.
std::size_t ConversionStep::Step(std::u16string_view text, std::size_t until, std::u16string& out) {
    std::unique_ptr<CandidateFilter> filter;
    {
        const std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            filter = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!filter) filter = conversion_->NewFilter();
    const std::size_t done = ConvertTextUntil(*conversion_->Dic(), text, until, out, filter.get());
    if (filter) {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(filter));
    }
    return done;
}

}  // namespace sorivant::lib
