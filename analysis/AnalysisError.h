// Why the analyser could not be set up: no IPAdic dictionary in UTF-8, or
// MeCab refused it. The message says what to install or what went wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace sorivant::analysis {

class AnalysisError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace sorivant::analysis
