/*
 * Turns a path, or a folder and a bare name, into a loaded dictionary. LoadDictionary checks the
 * name and hands over to LoadDictionaryFile, which reads the bytes within a size limit and parses
 * them through the cache; problems on this path are thrown as DictionaryError.
 */
#include "lib/DictionaryFiles.h"

#include <string>

#include "core/reasons/DisplayPath.h"
#include "lib/DictionaryCache.h"
#include "os/FileRead.h"

namespace sorivant {

DictionaryPtr LoadDictionaryFile(const std::filesystem::path& path) {
    const std::string name = DisplayPath(path);
    std::string bytes;
    const FileReadResult read = ReadFile(path, bytes, Dictionary::kMaxFileBytes);
    // Tested before the error code, so an oversized file is reported as too large whatever else
    // was set.
    if (read.tooLarge) throw DictionaryError(DictionaryError::Why::TooLarge, name);
    if (read.error != 0)
        throw DictionaryError(
            read.opened ? DictionaryError::Why::CannotRead : DictionaryError::Why::CannotOpen, name,
            0, read.error);
    return ParseThroughCache(bytes, name, DictionaryCacheFolder(SystemEnvironment()));
}

DictionaryPtr LoadDictionary(const std::filesystem::path& folder, std::u16string_view DicFileName) {
    if (DicFileName.empty()) throw DictionaryError(DictionaryError::Why::NoName, "");
    std::filesystem::path name;
    try {
        // Throws when the UTF-16 text cannot be converted, for example on a lone surrogate.
        name = std::filesystem::path(DicFileName);
    } catch (const std::exception&) {
        throw DictionaryError(DictionaryError::Why::NameNotText, "");
    }
    if (DicFileName.find_first_of(u"/\\") != std::u16string_view::npos)
        throw DictionaryError(DictionaryError::Why::NameHasFolder, DisplayPath(name));
    return LoadDictionaryFile(folder / name);
}

RowMap RowMapBeside(const std::filesystem::path& dictionary, std::size_t rows) {
    std::filesystem::path map = dictionary;
    // Only the last extension goes: a.b.dic leads to a.b.rows.tsv.
    map.replace_extension(".rows.tsv");
    std::string text;
    if (ReadWholeFile(map, text) != 0) return RowMap({});
    RowMap parsed = ParseRowMap(text);
    return parsed.size() == rows ? std::move(parsed) : RowMap({});
}

}  // namespace sorivant
