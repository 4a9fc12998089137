// Reads a line into morphemes with MeCab and the IPAdic dictionary in UTF-8.
// The dictionary is loaded once per process and shared; each reader has its
// own tagger, so one reader per thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Morpheme.h"

namespace sorivant::analysis {

class MorphemeReader {
  public:
    // Throws AnalysisError when the dictionary is missing or MeCab refuses it.
    MorphemeReader();
    ~MorphemeReader();
    MorphemeReader(const MorphemeReader&) = delete;
    MorphemeReader& operator=(const MorphemeReader&) = delete;

    // The morphemes of line (no line ends in it), placed on its UTF-16 units,
    // with the few units IPAdic makes one word that the dictionaries change
    // as their parts split into those parts. Valid until the next Read.
    const std::vector<Morpheme>& Read(std::u16string_view line);

    // The folder of the dictionary in use.
    static std::string DictionaryFolder();

  private:
    struct Tagger;
    std::unique_ptr<Tagger> tagger_;
    std::string utf8_;
    std::vector<std::uint32_t> unitAt_;  // the UTF-16 unit each byte of utf8_ belongs to
    std::vector<Morpheme> morphemes_;
};

}  // namespace sorivant::analysis
