/*
 * Puts a dictionary in force together with the conversion built on it, which must be rebuilt
 * whenever the dictionary or the mode changes.
 */
#include "document/Module1.h"

#include "lib/DictionaryFiles.h"

namespace sorivant {

void Module1::LoadDictionary() {
    const std::filesystem::path path = LocateDictionary(SearchFolders(), DicFileName);
    // Load fully first; only a good load replaces what is in force.
    Dic = sorivant::LoadDictionary(path.parent_path(), DicFileName);
    LoadedDicName = DicFileName;
    LoadedDicPath = path;
    // Same mode, but Conversion still holds the earlier dictionary until rebuilt.
    SetExact(Exact);
}

void Module1::SetExact(bool exact) {
    Exact = exact || !lib::CanReadWords();
    if (!Dic) return;
    try {
        const RowMap rows = Exact ? RowMap({}) : RowMapBeside(LoadedDicPath, Dic->DicCount());
        Conversion = std::make_shared<const lib::Conversion>(
            Dic, rows, Exact ? lib::ConversionMode::Exact : lib::ConversionMode::ReadsWords);
        AnalyserMissing.reset();
    } catch (const lib::AnalyserUnavailable& e) {
        // An earlier Conversion would go on with the old dictionary or mode, so it is dropped.
        Conversion.reset();
        AnalyserMissing = e;
    }
}

std::vector<DictionaryFolder> Module1::SearchFolders() const {
    if (!DicFolders.empty()) return DicFolders;
    return {{AppFolder, DictionaryOrigin::Program}};
}

}  // namespace sorivant
