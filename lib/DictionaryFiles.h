// Dictionaries read from files. Every failure, reading included, is a
// DictionaryError naming the file; never returns null.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/dictionary/Dictionary.h"
#include "core/dictionary/RowMap.h"

namespace sorivant {

// Reads a dictionary file anywhere, through its compiled image in the
// user's cache folder (DictionaryCache.h) when there is one.
DictionaryPtr LoadDictionaryFile(const std::filesystem::path& path);

// Reads folder / DicFileName, a bare file name.
DictionaryPtr LoadDictionary(const std::filesystem::path& folder, std::u16string_view DicFileName);

// The row map beside a dictionary file (X.rows.tsv beside X.dic) when there
// is one that describes exactly rows rows; empty otherwise, so a user's own
// dictionary is shown as it is.
RowMap RowMapBeside(const std::filesystem::path& dictionary, std::size_t rows);

}  // namespace sorivant
