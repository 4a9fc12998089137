// The conversion a front end runs with a dictionary: by default the one that
// reads words (the analysis decides where a row may apply), or the specified
// scan alone (exact), one switch away.
#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dictionary/Dictionary.h"
#include "core/dictionary/RowMap.h"
#include "core/engine/CandidateFilter.h"
#include "core/reasons/AnalyserWords.h"
#include "core/stream/TextStep.h"

namespace sorivant::lib {

enum class ConversionMode { ReadsWords, Exact };

// Whether this build has the analyser; without it (a cross build, the web
// page) every conversion is exact.
bool CanReadWords();

// The conversion that reads words cannot run; AnalyserProblemWords words it.
class AnalyserUnavailable : public std::runtime_error {
  public:
    AnalyserUnavailable(AnalyserProblem problem, const std::string& detail)
        : std::runtime_error(AnalyserProblemWords(problem, detail)),
          problem_(problem),
          detail_(detail) {}
    AnalyserProblem Problem() const { return problem_; }
    const std::string& Detail() const { return detail_; }

  private:
    AnalyserProblem problem_;
    std::string detail_;
};

class Conversion {
  public:
    // rows is the row map beside the dictionary, or an empty one: without it
    // a row may apply only where its change starts and ends between words or
    // inside an ending. Throws AnalyserUnavailable in ReadsWords mode when the
    // analyser cannot start.
    Conversion(DictionaryPtr dic, const RowMap& rows, ConversionMode mode);
    ~Conversion();
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    ConversionMode Mode() const { return mode_; }
    const DictionaryPtr& Dic() const { return dic_; }
    // A filter for one thread's conversion; null in exact mode.
    std::unique_ptr<CandidateFilter> NewFilter() const;

  private:
    struct Reading;
    DictionaryPtr dic_;
    ConversionMode mode_;
    std::unique_ptr<const Reading> reading_;
};

using ConversionPtr = std::shared_ptr<const Conversion>;

// The conversion as a stream's step, on several threads at once: each step
// borrows a filter of its own.
class ConversionStep final : public TextStep {
  public:
    explicit ConversionStep(ConversionPtr conversion) : conversion_(std::move(conversion)) {}
    std::size_t Step(std::u16string_view text, std::size_t until, std::u16string& out) override;
    bool Independent() const override { return true; }
    bool Heavy() const override { return conversion_->Mode() == ConversionMode::ReadsWords; }

    // For a stream or a file: this step, or null where the conversion is
    // exact, so that the plain scan takes its own faster way.
    TextStep* ForStreams() { return Heavy() ? this : nullptr; }

  private:
    ConversionPtr conversion_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<CandidateFilter>> idle_;
};

}  // namespace sorivant::lib
