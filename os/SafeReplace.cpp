/*
 * Runs one ReplacingFile from start to finish; Write's result goes unchecked because Commit
 * reports an earlier failure.
 */
#include "os/SafeReplace.h"

#include "os/ReplacingFile.h"

namespace sorivant {

ReplaceResult SafeReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    ReplacingFile file(path);
    file.Write(bytes);
    return file.Commit();
}

}  // namespace sorivant
