/*
 * Builds the ordered folder list a dictionary name is looked up in, then resolves a name against
 * it. The list is rebuilt on each call, so a changed environment is seen at the next lookup.
 */
#include "lib/SearchFolders.h"

#include "lib/CodeFolder.h"
#include "os/Platform.h"
#include "os/SystemEnvironment.h"

namespace sorivant::lib {

std::vector<DictionaryFolder> SearchFolders() {
    const EnvironmentLookup env = SystemEnvironment();
    // The program's folders come after the library's, so a program in a
    // build tree finds the dictionaries copied beside it.
    std::vector<DictionaryFolder> folders = DictionaryFoldersFor({}, env);
    const auto add = [&](const std::filesystem::path& path, DictionaryOrigin origin) {
        if (path.empty()) return;
        // Folders are compared by spelling alone, without asking the disk: "/opt/bin/../share"
        // becomes "/opt/share" and is dropped if that is listed. The earlier entry keeps its place
        // and its origin.
        const std::filesystem::path normal = path.lexically_normal();
        for (const DictionaryFolder& f : folders)
            if (f.path == normal) return;
        folders.push_back({normal, origin});
    };
    const std::filesystem::path code = CodeFolder();
    if (!code.empty()) {
        add(code / InstalledDataFromCode(), DictionaryOrigin::Installed);
        add(code, DictionaryOrigin::Program);
    }
    for (const DictionaryFolder& f : DictionaryFoldersFor(ExecutableFolder(""), env))
        add(f.path, f.origin);
    return folders;
}

std::filesystem::path ResolveDictionary(const std::filesystem::path& nameOrPath) {
    return DictionaryArgumentPath(nameOrPath, SearchFolders());
}

}  // namespace sorivant::lib
