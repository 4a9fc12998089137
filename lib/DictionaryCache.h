// Compiled dictionaries kept in the user's cache folder, so that a start
// maps one image instead of parsing and indexing the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/dictionary/Dictionary.h"
#include "os/SystemEnvironment.h"

namespace sorivant {

// $XDG_CACHE_HOME/sorivant, else ~/.cache/sorivant; on Windows
// %LOCALAPPDATA%\sorivant. nullopt when the environment names none (a
// relative folder counts as none).
std::optional<std::filesystem::path> DictionaryCacheFolder(const EnvironmentLookup& env);

// ParseDictionary(bytes, name), through the image of these bytes kept in
// cacheFolder when a good one is there; otherwise parsed, and the image
// written for the next start. The cache never changes the result and never
// fails a load: a folder that cannot be written only costs the parse.
DictionaryPtr ParseThroughCache(std::string_view bytes, const std::string& name,
                                const std::optional<std::filesystem::path>& cacheFolder);

}  // namespace sorivant
