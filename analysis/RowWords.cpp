/*
 * Works out each lemma's reading and indexes the line-end forms by their first character. The
 * constructor fills these tables and no method changes them later, so lookups are plain reads. Row
 * numbers are the index into both words_ and readings_, which keep the same length.
 */
#include "analysis/RowWords.h"

#include <algorithm>
#include <unordered_map>

#include "analysis/MorphemeReader.h"
#include "core/codecs/Utf8.h"

namespace sorivant::analysis {

RowWords::RowWords(std::vector<RowWord> words, MorphemeReader& reader) : words_(std::move(words)) {
    readings_.resize(words_.size());
    std::unordered_map<std::u16string, std::u16string> known;
    for (std::size_t r = 0; r < words_.size(); ++r) {
        const std::u16string& lemma = words_[r].lemma;
        if (lemma.empty()) continue;
        // Rows that share a lemma share one entry, so the analyser reads it once.
        auto [at, fresh] = known.try_emplace(lemma);
        if (fresh) {
            for (const Morpheme& m : reader.Read(lemma)) {
                const auto reading = DecodeUtf8(m.reading);
                // Without a usable reading the surface stands in, so no morpheme drops out.
                if (reading && !reading->empty())
                    at->second += *reading;
                else
                    at->second.append(lemma, m.start, m.end - m.start);
            }
        }
        readings_[r] = at->second;
    }
    for (std::uint32_t r = 0; r < words_.size(); ++r) {
        const std::u16string& source = words_[r].lineEnd.SourceText;
        if (source.empty()) continue;
        lineEndStarts_[source[0]] = true;
        lineEndRows_[source[0]].push_back(r);
        longestLineEnd_ = std::max(longestLineEnd_, source.size());
    }
}

const std::vector<std::uint32_t>& RowWords::LineEndRows(char16_t c) const {
    // Gives the returned reference something to refer to when no row matches.
    static const std::vector<std::uint32_t> none;
    const auto it = lineEndRows_.find(c);
    return it == lineEndRows_.end() ? none : it->second;
}

}  // namespace sorivant::analysis
