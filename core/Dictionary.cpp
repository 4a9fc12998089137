/*
 * Checks rows once at construction, then answers first-match lookups through an index built from
 * them. The constructor takes the rows over and rejects unusable ones before it builds the index.
 * The error type composes its full message up front and keeps the parts too.
 */
#include "core/Dictionary.h"

#include <algorithm>
#include <climits>

#include "core/Cp932.h"

namespace sorivant {
namespace {

std::string DescribeError(const std::string& file, std::size_t line, const std::string& reason) {
    std::string where = "辞書ファイル「" + file + "」";
    if (line > 0) where += "の " + std::to_string(line) + " 行目";
    return where + ": " + reason;
}

}  // namespace

// The base class is initialised first, so DescribeError reads the strings before they are moved
// into the members.
DictionaryError::DictionaryError(std::string file, std::size_t line, std::string reason)
    : std::runtime_error(DescribeError(file, line, reason)),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

Dictionary::Dictionary(std::vector<DicRow> rows, std::vector<std::size_t> undecodableLines)
    : rows_(std::move(rows)), undecodableLines_(std::move(undecodableLines)) {
    if (rows_.size() > kMaxRows) throw std::invalid_argument("too many dictionary rows");
    for (const DicRow& row : rows_)
        // Such a row would insert text forever without consuming any.
        if (row.SourceText.empty() && !row.DialectText.empty())
            throw std::invalid_argument("dictionary row with empty source and non-empty dialect");
    // Built from rows_, since the parameter has already been moved from.
    index_ = std::make_unique<PrefixIndex>(rows_);
}

Dictionary::~Dictionary() = default;

// The empty check also protects Find, which reads rest[0] unconditionally.
std::optional<std::size_t> Dictionary::FindFirstMatch(std::u16string_view rest) const {
    // Only a double-byte character starts a search.
    if (rest.empty() || !IsDoubleByteChar(rest[0])) return std::nullopt;
    const std::uint32_t row = index_->Find(rest);
    if (row == PrefixIndex::kNoRow) return std::nullopt;
    return row;
}

}  // namespace sorivant
