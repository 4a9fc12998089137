/*
 * Builds the Japanese phrases for encodings, with EncodingWords as the shared part that names the
 * encoding inside the longer sentences.
 */
#include "core/reasons/EncodingWords.h"

namespace sorivant {

std::string EncodingWords(TextEncoding encoding) {
    std::string words(CharsetName(encoding));
    if (encoding == TextEncoding::Cp932) words += " (コードページ 932)";
    // Asked apart from the code page, so the note follows any encoding that has a byte order mark.
    if (BomLength(encoding) > 0) words += " (BOM つき)";
    return words;
}

std::string UndecodableByteWords(std::size_t badByte, TextEncoding encoding) {
    // The number is printed as given, so the caller must pass it already counted from 1.
    return std::to_string(badByte) + " バイト目は " + EncodingWords(encoding) +
           " の文字ではありません";
}

std::string ReplacementWords(TextEncoding encoding) {
    return encoding == TextEncoding::Cp932 ? "「?」" : "「U+FFFD」";
}

std::string ReplacedNote(TextEncoding encoding, std::size_t count) {
    // A count of 0 still gives a sentence, so whether to show the note is for the caller to
    // decide.
    return "注意: " + EncodingWords(encoding) + " で書けない文字が " + std::to_string(count) +
           " 個あり、" + ReplacementWords(encoding) + "に置き換えました。";
}

std::string UnreadEncodingWords(std::string_view name) {
    return std::string(name) +
           " で書かれていますが、この文字コードは読めません (読めるのは Shift_JIS、UTF-8、"
           "BOM つきの UTF-16)";
}

}  // namespace sorivant
