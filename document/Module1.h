// Program-wide state shared by both windows; everything else is per command.
// The dictionary itself lives in core/; this is the window side of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/Dictionary.h"
#include "lib/Conversion.h"
#include "lib/DictionaryFolders.h"

namespace sorivant {

struct Module1 {
    std::filesystem::path AppFolder;  // the executable's folder
    // Where dictionaries are looked for, in precedence order; when empty,
    // AppFolder alone.
    std::vector<DictionaryFolder> DicFolders;
    std::u16string DicFileName{DefaultDicName};
    DictionaryPtr Dic;             // DicTable and DicCount of the last good load
    std::u16string LoadedDicName;  // the file Dic came from; empty before the first load
    std::filesystem::path LoadedDicPath;
    // The specified scan alone rather than the conversion that reads words;
    // always so in a build without the analyser.
    bool Exact = false;
    // Dic converting as Exact says; null when the analyser cannot start, and
    // then AnalyserMissing says why.
    lib::ConversionPtr Conversion;
    std::optional<lib::AnalyserUnavailable> AnalyserMissing;
    bool Modified = false;
    bool Converting = false;
    bool AboutOpen = false;

    // Loads DicFileName from the first of the folders that holds it; on
    // failure throws DictionaryError and leaves Dic and LoadedDicName wholly
    // as they were.
    void LoadDictionary();
    // Exact, and Conversion for Dic anew.
    void SetExact(bool exact);

    std::vector<DictionaryFolder> SearchFolders() const;
};

}  // namespace sorivant
