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
    DictionaryPtr Dic;  // DicTable and DicCount of the last good load
    bool Modified = false;
    bool Converting = false;
    bool AboutOpen = false;

    // Loads DicFileName from AppFolder; on failure throws DictionaryError and
    // leaves Dic wholly as it was.
    void LoadDictionary();
};

}  // namespace sorivant
