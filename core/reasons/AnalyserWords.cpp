/*
 * Turns an analyser problem and its detail into one Japanese sentence; the detail goes into every
 * sentence except the one for NotBuilt.
 */
#include "core/reasons/AnalyserWords.h"

namespace sorivant {

std::string AnalyserProblemWords(AnalyserProblem problem, std::string_view detail) {
    const std::string d(detail);
    switch (problem) {
        case AnalyserProblem::NotBuilt:
            return "この版には形態素解析がありません";
        case AnalyserProblem::NoIpadic:
            return "形態素解析の辞書 (UTF-8 の IPAdic) が見つかりません (探した場所: " + d +
                   ")。パッケージ mecab-ipadic-utf8 を入れるか、環境変数 SORIVANT_IPADIC "
                   "でその場所を指定してください";
        case AnalyserProblem::NotUtf8:
            return "「" + d +
                   "」の形態素解析の辞書は UTF-8 ではありません。パッケージ mecab-ipadic-utf8 "
                   "を入れてください";
        // Leaves the switch for the return below it, which also gives a value outside the enum a
        // sentence.
        case AnalyserProblem::MecabFailed:
            break;
    }
    return "MeCab が形態素解析の辞書を開けません: " + d;
}

}  // namespace sorivant
