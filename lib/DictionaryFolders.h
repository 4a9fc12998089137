// Where dictionaries are looked for: the user's own data folder, the installed
// data folder beside the program, and the program's own folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/SystemEnvironment.h"

namespace sorivant {

enum class DictionaryOrigin { User, Installed, Program };

struct DictionaryFolder {
    std::filesystem::path path;
    DictionaryOrigin origin;
};

enum class HostKind { Posix, Windows };
#ifdef _WIN32
inline constexpr HostKind kThisHost = HostKind::Windows;
#else
inline constexpr HostKind kThisHost = HostKind::Posix;
#endif

// The folder the user keeps dictionaries in: $XDG_DATA_HOME/sorivant, else
// ~/.local/share/sorivant (on Windows %APPDATA%\sorivant); nullopt when the
// environment names no home.
std::optional<std::filesystem::path> UserDictionaryFolder(const EnvironmentLookup& env,
                                                          HostKind host = kThisHost);

// The folders in precedence order: the user's, then <exe>/../share/sorivant,
// then the executable's own folder. The installed folder is found relative to
// the executable, so a relocated installation keeps working.
std::vector<DictionaryFolder> DictionaryFoldersFor(const std::filesystem::path& executableFolder,
                                                   const EnvironmentLookup& env,
                                                   HostKind host = kThisHost);

struct DictionaryEntry {
    std::u16string name;  // the file name, as DicFileName holds it
    std::filesystem::path path;
    bool user = false;
};

// Every "*.dic" file across the folders, one entry per name: the folder
// earliest in precedence wins, so a user's file shadows a shipped one of the
// same name. The shipped entries come first, then the user's, each by name.
std::vector<DictionaryEntry> ListDictionaries(const std::vector<DictionaryFolder>& folders);

// The file that name means: the first folder in precedence that holds it.
// nullopt when none does, or when name is empty or holds a folder part.
std::optional<std::filesystem::path> FindDictionary(const std::vector<DictionaryFolder>& folders,
                                                    std::u16string_view name);

// FindDictionary, or a DictionaryError that says which folders were searched.
std::filesystem::path LocateDictionary(const std::vector<DictionaryFolder>& folders,
                                       std::u16string_view name);

// A dictionary named on a command line: nothing means the default, a bare
// file name is looked for like DicFileName, and anything with a folder part
// is a path as given. Throws DictionaryError when a name is found nowhere.
std::filesystem::path DictionaryArgumentPath(const std::filesystem::path& argument,
                                             const std::vector<DictionaryFolder>& folders);

}  // namespace sorivant
