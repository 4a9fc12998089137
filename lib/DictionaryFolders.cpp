/*
 * Works out which folders may hold dictionaries and resolves names against them.
 * DictionaryFoldersFor builds the list from the environment and the executable's place, and the
 * listing and finding functions walk it front to back, so its order alone decides which of two
 * files with the same name wins. A command-line argument goes through DictionaryArgumentPath,
 * which either returns it as a path or passes it to LocateDictionary and so to FindDictionary.
 * Nothing is kept between calls, so each lookup sees the disk as it is then.
 */
#include "lib/DictionaryFolders.h"

#include <algorithm>
#include <system_error>

#include "core/dictionary/Dictionary.h"
#include "core/reasons/DisplayPath.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramFolderName = "sorivant";

// A variable set to an empty string counts as unset, so the caller moves on to its next choice.
std::optional<fs::path> NonEmpty(const EnvironmentLookup& env, std::string_view name) {
    auto value = env(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

// Changes only A to Z, so the result does not depend on the locale; other letters, accented ones
// included, stay as they are.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool HasDicExtension(const std::u16string& name) {
    constexpr std::u16string_view ext = u".dic";
    // Also guards the subtraction below. A file named just ".dic" has 4 units, no more than the
    // extension itself, and is rejected; "a.DIC" has 5 and passes.
    if (name.size() <= ext.size()) return false;
    return std::equal(ext.begin(), ext.end(), name.end() - ext.size(),
                      [](char16_t a, char16_t b) { return a == AsciiLower(b); });
}

// File names as the file system compares them: Windows ignores letter case.
bool SameFileName(std::u16string_view a, std::u16string_view b) {
    if constexpr (kThisHost == HostKind::Windows)
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
    return a == b;
}

// Keeps a name from leading out of the folder it is joined to. The backslash is refused on every
// host, even where a file name could hold one.
bool IsPlainName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"/\\") == std::u16string_view::npos;
}

// Name order a reader expects: letters case-blind, ties broken exactly.
bool NameLess(const DictionaryEntry& a, const DictionaryEntry& b) {
    const auto key = [](const std::u16string& s) {
        std::u16string k(s);
        std::transform(k.begin(), k.end(), k.begin(), AsciiLower);
        return k;
    };
    const auto ka = key(a.name), kb = key(b.name);
    // "b.dic" comes after "A.dic" because the lowered keys are compared first. "A.dic" and "a.dic"
    // have equal keys, so the exact names decide and the capital goes first; without this
    // tie-break their order would be unspecified.
    return ka != kb ? ka < kb : a.name < b.name;
}

// The UTF-8 text comes as char8_t, which std::string does not accept directly, so it is copied
// unit by unit.
std::string PathText(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

// The host argument picks the rules, not the platform of the build, so either set can be asked for
// anywhere.
std::optional<fs::path> UserDictionaryFolder(const EnvironmentLookup& env, HostKind host) {
    if (host == HostKind::Windows) {
        const auto appData = NonEmpty(env, "APPDATA");
        if (!appData) return std::nullopt;
        return *appData / kProgramFolderName;
    }
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory
    // convention asks.
    if (const auto data = NonEmpty(env, "XDG_DATA_HOME"); data && data->is_absolute())
        return *data / kProgramFolderName;
    const auto home = NonEmpty(env, "HOME");
    if (!home) return std::nullopt;
    return *home / ".local" / "share" / kProgramFolderName;
}

std::vector<DictionaryFolder> DictionaryFoldersFor(const fs::path& executableFolder,
                                                   const EnvironmentLookup& env, HostKind host) {
    std::vector<DictionaryFolder> folders;
    const auto add = [&](const fs::path& path, DictionaryOrigin origin) {
        // Purely textual: /opt/app/bin/../share/sorivant becomes /opt/app/share/sorivant. Links
        // are not resolved, so two spellings through a link still count as two folders.
        const fs::path normal = path.lexically_normal();
        // A folder reached twice keeps its first place and origin, so the user's folder stays
        // marked as the user's.
        for (const DictionaryFolder& f : folders)
            if (f.path == normal) return;
        folders.push_back({normal, origin});
    };
    if (auto user = UserDictionaryFolder(env, host)) add(*user, DictionaryOrigin::User);
    // An empty path means the executable's place is unknown; joining to it would give folders
    // relative to the working directory.
    if (!executableFolder.empty()) {
        add(executableFolder / ".." / "share" / kProgramFolderName, DictionaryOrigin::Installed);
        add(executableFolder, DictionaryOrigin::Program);
    }
    return folders;
}

std::vector<DictionaryEntry> ListDictionaries(const std::vector<DictionaryFolder>& folders) {
    std::vector<DictionaryEntry> entries;
    for (const DictionaryFolder& folder : folders) {
        std::error_code ec;
        // With an error code, a failed open or a failed step ends the loop instead of throwing,
        // and entries already found stay.
        fs::directory_iterator it(folder.path, ec), end;
        // A folder that is missing or unreadable simply adds nothing.
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            // Follows links, so a link to a dictionary file is listed, while a folder named x.dic
            // is not.
            if (!it->is_regular_file(fileEc)) continue;
            std::u16string name;
            try {
                name = it->path().filename().u16string();
            } catch (const std::exception&) {
                continue;  // not UTF-8: no DicFileName can name it
            }
            if (!HasDicExtension(name)) continue;
            // Compared with entries from earlier folders, so folders must arrive in precedence
            // order. The sort has to wait until the end for the same reason.
            const bool taken =
                std::any_of(entries.begin(), entries.end(),
                            [&](const DictionaryEntry& e) { return SameFileName(e.name, name); });
            if (taken) continue;
            entries.push_back(
                {std::move(name), it->path(), folder.origin == DictionaryOrigin::User});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const DictionaryEntry& a, const DictionaryEntry& b) {
                  // When the flags differ, b.user being true means a is a shipped entry, and a
                  // goes first.
                  if (a.user != b.user) return b.user;
                  return NameLess(a, b);
              });
    return entries;
}

std::optional<fs::path> FindDictionary(const std::vector<DictionaryFolder>& folders,
                                       std::u16string_view name) {
    if (!IsPlainName(name)) return std::nullopt;
    for (const DictionaryFolder& folder : folders) {
        fs::path candidate = folder.path / fs::path(name);
        std::error_code ec;
        // An unreadable folder or a failed check counts as not found, and the search goes on to
        // the next folder.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

fs::path LocateDictionary(const std::vector<DictionaryFolder>& folders, std::u16string_view name) {
    if (name.empty()) throw DictionaryError(DictionaryError::Why::NoName, "");
    if (!IsPlainName(name))
        throw DictionaryError(DictionaryError::Why::NameHasFolder, PathText(fs::path(name)));
    if (auto found = FindDictionary(folders, name)) return *found;
    // With a single folder the full path says everything; otherwise the error carries the bare
    // name and the list of folders, such as "/a、/b".
    if (folders.size() == 1)
        throw DictionaryError(DictionaryError::Why::NotFound,
                              PathText(folders.front().path / fs::path(name)));
    std::string searched;
    for (const DictionaryFolder& folder : folders)
        searched += (searched.empty() ? "" : "、") + PathText(folder.path);
    throw DictionaryError(DictionaryError::Why::NotFound, PathText(fs::path(name)), 0, 0, searched);
}

fs::path DictionaryArgumentPath(const fs::path& argument,
                                const std::vector<DictionaryFolder>& folders) {
    // The default name takes the ordinary search, so a user's file of that name comes before the
    // shipped one.
    if (argument.empty()) return LocateDictionary(folders, DefaultDicName);
    std::u16string text;
    try {
        text = argument.u16string();
    } catch (const std::exception&) {
        // A name that is not UTF-8 is still a name: looked for byte for byte.
        if (argument != argument.filename()) return argument;
        // Same folder order as FindDictionary, but with the native path, since there is no UTF-16
        // name to pass on.
        for (const DictionaryFolder& folder : folders) {
            std::error_code ec;
            if (fs::is_regular_file(folder.path / argument, ec)) return folder.path / argument;
        }
        throw DictionaryError(DictionaryError::Why::NotFound, DisplayPath(argument));
    }
    // Returned without checking that it exists, "." and ".." included. A bare x.dic is not looked
    // for in the working directory; ./x.dic has a folder part and is used as given.
    if (!IsPlainName(text)) return argument;
    return LocateDictionary(folders, text);
}

}  // namespace sorivant
