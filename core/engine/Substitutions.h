// Why a text converts the way it does: every substitution with its place and row.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/dictionary/Dictionary.h"
#include "core/engine/CandidateFilter.h"

namespace sorivant {

struct Substitution {
    std::size_t position;        // 1-based, in 16-bit characters of the input
    std::size_t line;            // 1-based; CR LF, LF and a lone CR each end a line
    std::size_t column;          // 1-based, in 16-bit characters from the line start
    std::size_t dictionaryLine;  // 1-based line of the row in the dictionary file
};

// A row a filter held back, at its place.
struct HeldBackPlace {
    std::size_t position, line, column;  // as in Substitution
    std::size_t dictionaryLine;
    HeldBackReason reason;
};

// The substitutions the conversion makes, in text order. A matched row with an
// empty dialect text replaces nothing and is left out, as in the conversion.
// With a filter, those of the conversion that asks it.
std::vector<Substitution> FindSubstitutions(const Dictionary& dic, std::u16string_view text,
                                            CandidateFilter* filter = nullptr);

// FindSubstitutions over a text that comes in parts, in constant memory.
class SubstitutionFinder {
  public:
    explicit SubstitutionFinder(const Dictionary& dic, CandidateFilter* filter = nullptr)
        : dic_(dic), filter_(filter) {}

    // Appends the substitutions at the positions of part before until (at
    // most part.size()) to found, with places counted from the start of the
    // whole text; part is the text that follows what earlier calls consumed.
    // Returns how much of part was consumed: until, or past it when a
    // replacement that starts before until ends later. Beyond that, part is
    // only looked at, as ConvertTextUntil does.
    std::size_t Find(std::u16string_view part, std::size_t until, std::vector<Substitution>& found);

    // With a filter: appends each row it holds back from now on to heldBack,
    // at its place; null stops.
    void KeepHeldBack(std::vector<HeldBackPlace>* heldBack) { heldBack_ = heldBack; }

  private:
    void Pass(std::u16string_view units);

    const Dictionary& dic_;
    CandidateFilter* filter_;
    std::vector<HeldBackPlace>* heldBack_ = nullptr;
    std::vector<HeldBack> held_;  // the filter's, for the current place
    std::size_t position_ = 0;    // of the next unit, 0-based
    std::size_t line_ = 1;
    std::size_t column_ = 1;
    bool afterCr_ = false;  // an LF next ends no line of its own
};

}  // namespace sorivant
