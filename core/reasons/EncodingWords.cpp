#include "core/reasons/EncodingWords.h"

namespace sorivant {

std::string EncodingWords(TextEncoding encoding) {
    std::string words(CharsetName(encoding));
    if (encoding == TextEncoding::Cp932) words += " (コードページ 932)";
    if (BomLength(encoding) > 0) words += " (BOM つき)";
    return words;
}

std::string UndecodableByteWords(std::size_t badByte, TextEncoding encoding) {
    return std::to_string(badByte) + " バイト目は " + EncodingWords(encoding) +
           " の文字ではありません";
}

}  // namespace sorivant
