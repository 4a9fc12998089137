// The conversion of code page 932 bytes through the decoded text, which the
// conversion of the bytes as they lie must reproduce.
#pragma once

#include <string>
#include <string_view>

#include "core/codecs/Cp932.h"
#include "core/codecs/Cp932Choices.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/Cp932Conversion.h"

namespace sorivant::test {

// Decodes bytes up to their first undecodable byte, converts that text and
// encodes it with the codes the bytes chose among duplicates.
inline Cp932Scan ConvertThroughText(const Dictionary& dic, std::string_view bytes,
                                    std::string& out) {
    Cp932Scan scan;
    DecodeProblems problems;
    DecodeCp932(bytes, &problems);
    if (!problems.empty()) {
        scan.badByte = problems.offsets.front();
        bytes = bytes.substr(0, scan.badByte);
    }
    scan.stopped = bytes.size();
    Cp932Choices choices;
    choices.Learn(bytes);
    std::u16string converted;
    ConvertTextAppend(dic, DecodeCp932(bytes), converted);
    EncodeCp932Append(converted, out, &scan.unmappable, &choices);
    return scan;
}

}  // namespace sorivant::test
