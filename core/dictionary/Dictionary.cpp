#include "core/dictionary/Dictionary.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/codecs/Cp932.h"

namespace sorivant {
namespace {

std::string DescribeError(const std::string& file, std::size_t line, const std::string& reason) {
    // A dictionary built in memory, or no file chosen yet, has no name to give.
    std::string where = file.empty() ? "辞書" : "辞書ファイル「" + file + "」";
    if (line > 0) where += "の " + std::to_string(line) + " 行目";
    if (file.empty() && line == 0) return reason;
    return where + ": " + reason;
}

}  // namespace

DictionaryError::DictionaryError(std::string file, std::size_t line, std::string reason)
    : std::runtime_error(DescribeError(file, line, reason)),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

void Dictionary::CheckRowCount(std::size_t rows, const std::string& file) {
    if (rows > kMaxRows)
        throw DictionaryError(file, kMaxRows + 1,
                              "辞書は " + std::to_string(kMaxRows) + " 行までです。" +
                                  std::to_string(kMaxRows + 1) + " 行目からは読めません。");
}

void Dictionary::CheckRow(const DicRow& row, std::size_t line, const std::string& file) {
    // Such a row would insert text forever without consuming any.
    if (row.SourceText.empty() && !row.DialectText.empty())
        throw DictionaryError(
            file, line, "行がカンマ「,」で始まっています。置き換える元の語が空の行は使えません。");
}

Dictionary::Dictionary(std::vector<DicRow> rows, LoadReport report)
    : rows_(std::move(rows)), report_(std::move(report)) {
    CheckRowCount(rows_.size(), report_.file);
    for (std::size_t i = 0; i < rows_.size(); ++i) CheckRow(rows_[i], i + 1, report_.file);
    index_ = std::make_unique<PrefixIndex>(rows_);
}

Dictionary::~Dictionary() = default;

std::optional<std::size_t> Dictionary::FindFirstMatch(std::u16string_view rest) const {
    // Only a double-byte character starts a search.
    if (rest.empty() || !IsDoubleByteChar(rest[0])) return std::nullopt;
    const std::uint32_t row = index_->Find(rest);
    if (row == PrefixIndex::kNoRow) return std::nullopt;
    return row;
}

}  // namespace sorivant
