// What sorivant-convert --explain prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/StreamConvert.h"
#include "core/engine/Substitutions.h"

namespace sorivant {

// One line per substitution, "position (line:column) file-line: source → dialect",
// then a count, for a text streamed in parts (TransformStream).
class ExplainStep : public cli::TextStep {
  public:
    explicit ExplainStep(const Dictionary& dic) : dic_(dic), finder_(dic) {}
    std::size_t Step(std::u16string_view text, std::size_t until, std::u16string& out) override;
    void Finish(std::u16string& out) override;

  private:
    const Dictionary& dic_;
    SubstitutionFinder finder_;
    std::vector<Substitution> found_;
    std::size_t count_ = 0;
};

// The same for a whole text at once.
std::u16string ExplainText(const Dictionary& dic, std::u16string_view text);

}  // namespace sorivant
