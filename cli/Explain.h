// What sorivant-convert --explain prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/RowMap.h"
#include "core/engine/Substitutions.h"
#include "core/stream/TextStep.h"

namespace sorivant {

// One line per substitution, "position (line:column) file-line: source → dialect",
// then a count, for a text streamed in parts (TransformStream). With a row map
// the file line is followed by the source line that made the row, in brackets.
// With a filter (the conversion that reads words), the rows it held back are
// listed among them with the reason, and counted apart.
class ExplainStep : public TextStep {
  public:
    explicit ExplainStep(const Dictionary& dic, const RowMap* rows = nullptr,
                         CandidateFilter* filter = nullptr)
        : dic_(dic),
          rows_(rows && rows->size() == dic.DicCount() ? rows : nullptr),
          finder_(dic, filter) {
        if (filter != nullptr) finder_.KeepHeldBack(&held_);
    }
    std::size_t Step(std::u16string_view text, std::size_t until, std::u16string& out) override;
    void Finish(std::u16string& out) override;

  private:
    const Dictionary& dic_;
    const RowMap* rows_;
    SubstitutionFinder finder_;
    std::vector<Substitution> found_;
    std::vector<HeldBackPlace> held_;
    std::size_t count_ = 0;
    std::size_t heldCount_ = 0;
};

// The same for a whole text at once.
std::u16string ExplainText(const Dictionary& dic, std::u16string_view text,
                           const RowMap* rows = nullptr, CandidateFilter* filter = nullptr);

}  // namespace sorivant
