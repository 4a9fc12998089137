/*
 * Sets up a phrase table in one of two ways: from rows in memory, which are checked and indexed
 * here, or from an image whose indexes arrive ready-made. Same-source links are read through a
 * view, so lookups work alike for both. An image's rows are copied out by ReadRows, either during
 * construction or through the gate when DicTable is first called; searches use the indexes and do
 * not need that copy.
 */
#include "core/dictionary/Dictionary.h"

#include "core/dictionary/PrefixIndex.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

#include "core/codecs/Cp932.h"

namespace sorivant {

void Dictionary::CheckRowCount(std::size_t rows, const std::string& file) {
    if (rows > kMaxRows)
        throw DictionaryError(DictionaryError::Why::TooManyRows, file, kMaxRows + 1);
}

void Dictionary::CheckRow(const DicRow& row, std::size_t line, const std::string& file) {
    CheckRowLengths(row.SourceText.size(), row.DialectText.size(), line, file);
}

void Dictionary::CheckRowLengths(std::size_t source, std::size_t dialect, std::size_t line,
                                 const std::string& file) {
    // Such a row would insert text forever without consuming any.
    if (source == 0 && dialect != 0)
        throw DictionaryError(DictionaryError::Why::EmptySource, file, line);
}

Dictionary::Dictionary(std::vector<DicRow> rows, LoadReport report)
    : rows_(std::move(rows)), rowCount_(rows_.size()), report_(std::move(report)) {
    // Checked before indexing, so that a refusal names report_.file; Cp932PrefixIndex repeats the
    // count check with an empty name.
    CheckRowCount(rows_.size(), report_.file);
    for (std::size_t i = 0; i < rows_.size(); ++i) CheckRow(rows_[i], i + 1, report_.file);
    for (const DicRow& row : rows_) {
        longestSource_ = std::max(longestSource_, row.SourceText.size());
        if (row.SourceText.find_first_of(u"\r\n") != std::u16string::npos)
            sourcesHoldLineEnds_ = true;
    }
    index_ = std::make_unique<PrefixIndex>(rows_);
    cp932Index_ = std::make_unique<Cp932PrefixIndex>(rows_);
    sameSource_.assign(rows_.size(), PrefixIndex::kNoRow);
    std::unordered_map<std::u16string_view, std::uint32_t> last;
    // Links each row to the next with an equal source: if rows 0, 3 and 7 share one, entry 0
    // becomes 3, entry 3 becomes 7 and entry 7 stays kNoRow. The map's keys view strings in rows_,
    // which must not change meanwhile.
    for (std::uint32_t r = 0; r < rows_.size(); ++r) {
        const auto [at, fresh] = last.try_emplace(rows_[r].SourceText, r);
        if (!fresh) sameSource_[std::exchange(at->second, r)] = r;
    }
    sameSourceView_ = sameSource_;
}

Dictionary::Dictionary(ImageRows rows, LoadReport report, std::unique_ptr<PrefixIndex> index,
                       std::unique_ptr<Cp932PrefixIndex> cp932Index,
                       std::span<const std::uint32_t> sameSource, bool sourcesHoldLineEnds,
                       std::shared_ptr<const void> image, std::unique_ptr<const OnceGate> gate)
    : image_(std::move(image)),
      rowCount_(rows.lengths.size() / 2),
      imageRows_(rows),
      gate_(std::move(gate)),
      report_(std::move(report)),
      index_(std::move(index)),
      cp932Index_(std::move(cp932Index)),
      sameSourceView_(sameSource),
      sourcesHoldLineEnds_(sourcesHoldLineEnds) {
    // Lengths alternate source and dialect, so even entries are the sources.
    for (std::size_t r = 0; r < rowCount_; ++r)
        longestSource_ = std::max<std::size_t>(longestSource_, rows.lengths[2 * r]);
    if (!gate_) ReadRows(this);
}

void Dictionary::ReadRows(const void* dictionary) {
    const auto& dic = *static_cast<const Dictionary*>(dictionary);
    if (dic.rows_.size() == dic.rowCount_) return;
    std::vector<DicRow> rows;
    rows.reserve(dic.rowCount_);
    const std::span<const std::uint32_t> lengths = dic.imageRows_.lengths;
    const std::u16string_view text = dic.imageRows_.text;
    // With lengths 2, 3, 1, 4, row 0 takes its source at 0 and dialect at 2, row 1 at 5 and 6.
    for (std::size_t r = 0, at = 0; r < dic.rowCount_; ++r) {
        const std::u16string_view source = text.substr(at, lengths[2 * r]);
        at += source.size();
        const std::u16string_view dialect = text.substr(at, lengths[2 * r + 1]);
        at += dialect.size();
        rows.push_back({std::u16string(source), std::u16string(dialect)});
    }
    // Assigned only once complete: if copying throws, rows_ stays empty and a later call starts
    // over.
    dic.rows_ = std::move(rows);
}

// Defined here because unique_ptr needs the full PrefixIndex type to delete it, and the header
// only declares it.
Dictionary::~Dictionary() = default;

NamedDamagedLines NameDamagedLines(const std::vector<DamagedLine>& lines) {
    // Thirteen damaged lines give ten named and three more.
    const std::size_t named = std::min(lines.size(), NamedDamagedLines::kMostNamed);
    return {{lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(named)},
            lines.size() - named};
}

std::optional<std::size_t> Dictionary::FindFirstMatch(std::u16string_view rest) const {
    // Only a double-byte character starts a search.
    if (rest.empty() || !IsDoubleByteChar(rest[0])) return std::nullopt;
    const std::uint32_t row = index_->Find(rest);
    if (row == PrefixIndex::kNoRow) return std::nullopt;
    return row;
}

}  // namespace sorivant
