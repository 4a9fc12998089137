// The words every front end uses for an encoding and for a byte that is not
// text in it.
#pragma once

#include <cstddef>
#include <string>

#include "core/codecs/TextEncoding.h"

namespace sorivant {

// "Shift_JIS (コードページ 932)", "UTF-8 (BOM つき)", ...
std::string EncodingWords(TextEncoding encoding);

// "12 バイト目は UTF-8 の文字ではありません", badByte 1-based.
std::string UndecodableByteWords(std::size_t badByte, TextEncoding encoding);

}  // namespace sorivant
