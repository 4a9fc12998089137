// Why the analyser could not be set up: no IPAdic dictionary in UTF-8, or
// MeCab refused it. Front ends word it with AnalyserProblemWords.
#pragma once

#include <stdexcept>
#include <string>

#include "core/reasons/AnalyserWords.h"

namespace sorivant::analysis {

class AnalysisError : public std::runtime_error {
  public:
    AnalysisError(AnalyserProblem problem, const std::string& detail)
        : std::runtime_error(detail), problem_(problem), detail_(detail) {}
    AnalyserProblem Problem() const { return problem_; }
    const std::string& Detail() const { return detail_; }

  private:
    AnalyserProblem problem_;
    std::string detail_;
};

}  // namespace sorivant::analysis
