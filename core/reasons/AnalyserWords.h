// Why the conversion that reads words cannot run, and the words every front
// end says it in.
#pragma once

#include <string>
#include <string_view>

namespace sorivant {

enum class AnalyserProblem {
    NotBuilt,     // this build has no morphological analyser
    NoIpadic,     // no IPAdic dictionary in UTF-8; detail: the folders looked in
    NotUtf8,      // the dictionary found is in another encoding; detail: its folder
    MecabFailed,  // MeCab refused the dictionary; detail: its folder and MeCab's words
};

// A sentence naming what is missing and what to do, without a final 。.
std::string AnalyserProblemWords(AnalyserProblem problem, std::string_view detail);

}  // namespace sorivant
