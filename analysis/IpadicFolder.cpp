/*
 * Finds a MeCab dictionary by testing an ordered list of folders for the five files of a compiled
 * one. The first whole folder wins; when none is whole, the tried paths are joined into the
 * error's detail.
 */
#include "analysis/IpadicFolder.h"

#include <cstdlib>
#include <system_error>

#include "analysis/AnalysisError.h"

namespace sorivant::analysis {

std::vector<std::filesystem::path> IpadicCandidates() {
    std::vector<std::filesystem::path> out;
    // An empty variable counts as unset. A named folder that is not whole does not end the search,
    // which goes on to the system folders.
    if (const char* named = std::getenv("SORIVANT_IPADIC"); named != nullptr && *named != '\0')
        out.emplace_back(named);
    for (const char* folder :
         {"/var/lib/mecab/dic/ipadic-utf8", "/usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8",
          "/usr/lib/aarch64-linux-gnu/mecab/dic/ipadic-utf8", "/usr/lib/mecab/dic/ipadic-utf8",
          "/usr/share/mecab/dic/ipadic-utf8", "/usr/local/lib/mecab/dic/ipadic-utf8"})
        out.emplace_back(folder);
    return out;
}

std::filesystem::path FindIpadic() { return FindIpadicIn(IpadicCandidates()); }

std::filesystem::path FindIpadicIn(const std::vector<std::filesystem::path>& folders) {
    std::string tried;
    for (const std::filesystem::path& folder : folders) {
        bool whole = true;
        for (const char* file : {"sys.dic", "matrix.bin", "char.bin", "unk.dic", "dicrc"}) {
            // With an error_code the test does not throw on a folder it cannot look into; that
            // folder just counts as not whole.
            std::error_code error;
            whole = whole && std::filesystem::is_regular_file(folder / file, error);
        }
        if (whole) return folder;
        tried += (tried.empty() ? "" : ", ") + folder.string();
    }
    throw AnalysisError(AnalyserProblem::NoIpadic, tried);
}

}  // namespace sorivant::analysis
