// Program-wide state shared by both windows; everything else is per command.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "Dictionary.h"

namespace sorivant {

inline constexpr std::u16string_view DefaultDicName = u"広島弁.dic";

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
