// Program-wide state shared by both windows; everything else is per command.
// The dictionary itself lives in core/; this is the window side of it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Dictionary.h"

namespace sorivant {

struct Module1 {
    std::filesystem::path AppFolder;  // where the dictionaries live
    std::u16string DicFileName{DefaultDicName};
    DictionaryPtr Dic;             // DicTable and DicCount of the last good load
    std::u16string LoadedDicName;  // the file Dic came from; empty before the first load
    bool Modified = false;
    bool Converting = false;
    bool AboutOpen = false;

    // Loads DicFileName from AppFolder; on failure throws DictionaryError and
    // leaves Dic and LoadedDicName wholly as they were.
    void LoadDictionary();
};

}  // namespace sorivant
