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

// What stands for a character the encoding cannot hold: "「?」" in
// Shift_JIS; "「U+FFFD」" in the Unicode encodings, where only a lone surrogate
// (half of a pair) has no bytes.
std::string ReplacementWords(TextEncoding encoding);

// "注意: UTF-8 で書けない文字が 2 個あり、「U+FFFD」に置き換えました。"
std::string ReplacedNote(TextEncoding encoding, std::size_t count);

// "UTF-32LE で書かれていますが、この文字コードは読めません (…)", for what
// FindUnreadEncoding finds.
std::string UnreadEncodingWords(std::string_view name);

}  // namespace sorivant
