// Where the IPAdic dictionary in UTF-8 lies. The system's default MeCab
// dictionary may be another one (UniDic), whose parts of speech the rules
// do not know, so the folder is always named explicitly.
#pragma once

#include <filesystem>
#include <vector>

namespace sorivant::analysis {

// The folders looked in, in order: SORIVANT_IPADIC when it is set, then
// where Debian and other systems install mecab-ipadic-utf8.
std::vector<std::filesystem::path> IpadicCandidates();

// The first of folders holding a compiled dictionary (sys.dic, matrix.bin,
// char.bin, unk.dic, dicrc). Throws AnalysisError (NoIpadic) naming every
// folder tried.
std::filesystem::path FindIpadicIn(const std::vector<std::filesystem::path>& folders);

// FindIpadicIn(IpadicCandidates()).
std::filesystem::path FindIpadic();

}  // namespace sorivant::analysis
