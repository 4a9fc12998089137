// Deterministic inputs for the benchmarks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dictionary/Dictionary.h"

namespace sorivant::bench {

// Code page 932 bytes of varied Japanese text: everyday sentences, with runs
// of random kanji and kana, ASCII, half-width katakana and line breaks.
std::string MakeText(std::size_t bytes);

// The shipped Hiroshima dictionary: where it lies, and its bytes.
std::filesystem::path ShippedPath();
std::string ShippedBytes();

// An even sample of maxRows rows of the shipped Hiroshima dictionary.
std::vector<DicRow> ShippedRows(std::size_t maxRows);

// rows rows of synthetic phrases in the shape of real ones.
std::vector<DicRow> SyntheticRows(std::size_t rows);

}  // namespace sorivant::bench
