#include "analysis/WordReading.h"

#include "analysis/MorphemeReader.h"
#include "analysis/RowMapWords.h"

namespace sorivant::analysis {

WordReading::WordReading(DictionaryPtr dic, const RowMap& rowMap) : dic_(std::move(dic)) {
    MorphemeReader reader;  // starts the analyser, or throws, even without a map
    if (auto words = RowMapWords(rowMap, dic_->DicCount()))
        words_ = std::make_shared<const RowWords>(std::move(*words), reader);
}

std::unique_ptr<WordFilter> WordReading::NewFilter() const {
    return std::make_unique<WordFilter>(dic_, words_);
}

}  // namespace sorivant::analysis
