#include "document/Module1.h"

#include "lib/DictionaryFiles.h"

namespace sorivant {

void Module1::LoadDictionary() {
    const std::filesystem::path path = LocateDictionary(SearchFolders(), DicFileName);
    // Load fully first; only a good load replaces what is in force.
    Dic = sorivant::LoadDictionary(path.parent_path(), DicFileName);
    LoadedDicName = DicFileName;
}

std::vector<DictionaryFolder> Module1::SearchFolders() const {
    if (!DicFolders.empty()) return DicFolders;
    return {{AppFolder, DictionaryOrigin::Program}};
}

}  // namespace sorivant
