// Which encoding a text file is in, and the text in and out of it. Documents
// and dictionaries share this one detection.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/codecs/Cp932.h"
#include "core/codecs/Cp932Choices.h"

namespace sorivant {

enum class TextEncoding {
    Cp932,       // Shift_JIS as Windows writes it; also plain ASCII
    Utf8,        // no byte order mark
    Utf8Bom,     // EF BB BF first
    Utf16LeBom,  // FF FE first
    Utf16BeBom,  // FE FF first
};

// How many bytes from a text's first non-ASCII byte on decide its encoding.
inline constexpr std::size_t kDetectionWindow = std::size_t{1} << 20;
// How many UTF-8 characters of three or four bytes in a row tell UTF-8 that
// stops at a damaged byte later (see DecideEncoding).
inline constexpr std::size_t kUtf8Evidence = 16;

// A byte order mark decides. Otherwise ASCII decides nothing (it reads the
// same in every encoding here), and the rest is DecideEncoding from the first
// byte that is not ASCII; a text of ASCII alone is code page 932.
TextEncoding DetectEncoding(std::string_view bytes);

// DetectEncoding for the first part of a longer text: a character cut short
// at the end of start counts against neither encoding.
TextEncoding DetectEncodingOfStart(std::string_view start);

// The encoding whose byte order mark bytes start with, if any.
std::optional<TextEncoding> EncodingOfByteOrderMark(std::string_view bytes);

// Encodings the tool does not read, told apart so they are refused by name
// instead of passing as something else: UTF-32, whose byte order mark starts
// like UTF-16LE's, and ISO-2022-JP, which is all ASCII bytes.
struct UnreadEncoding {
    std::string_view name;  // "UTF-32LE", "UTF-32BE", "ISO-2022-JP"
    std::size_t offset;     // where it shows, from the start of the text
};
// A UTF-32 byte order mark at the start (four bytes are needed to tell).
std::optional<std::string_view> UnreadByteOrderMark(std::string_view start);
// Where an ISO-2022-JP escape to kanji first stands in ascii.
std::optional<std::size_t> KanjiEscape(std::string_view ascii);
// How many bytes at the end of ascii may begin such an escape.
std::size_t KanjiEscapeTail(std::string_view ascii);
// Either, in a whole text: the ASCII before its first other byte is where
// ISO-2022-JP would show. Every front end refuses what this finds.
std::optional<UnreadEncoding> FindUnreadEncoding(std::string_view bytes);

// The encoding of a text from its first non-ASCII byte on, decided by at most
// kDetectionWindow bytes. When both UTF-8 and code page 932 read them all,
// UTF-8 unless it reads as more implausible characters (controls, rare
// scripts, private use) than code page 932 does. When one of them stops at a
// byte first, the other, unless the bytes before that byte read as strictly
// fewer implausible characters in the one that stopped, or UTF-8 stopped
// after at least kUtf8Evidence characters of three or four bytes read as no
// more implausible: mostly good UTF-8 with one bad byte is UTF-8, and the bad
// byte is then reported where it is. Surrogates written as three bytes each
// count as UTF-8 characters here. U+2028 and U+2029 are plausible.
// A first byte that UTF-8 cannot read makes it code page 932.
// complete: the bytes run to the end of the text, so a character cut short at
// their end is unreadable rather than waiting for more.
TextEncoding DecideEncoding(std::string_view fromFirstNonAscii, bool complete);

// How many bytes at the end of bytes begin a character that is not complete
// yet (0 when bytes end on a character boundary). bytes must start on a
// boundary and hold no byte order mark.
std::size_t IncompleteTail(std::string_view bytes, TextEncoding encoding);

// The byte order mark the encoding starts with (empty when it has none).
std::string_view ByteOrderMark(TextEncoding encoding);
inline std::size_t BomLength(TextEncoding encoding) { return ByteOrderMark(encoding).size(); }

// The character set's own name, its byte order mark left unsaid:
// "Shift_JIS", "UTF-8", "UTF-16LE" or "UTF-16BE".
std::string_view CharsetName(TextEncoding encoding);

// For messages: CharsetName, then " (BOM)" when the encoding has a byte order mark.
std::string EncodingName(TextEncoding encoding);

// Decodes bytes in the given encoding, skipping its byte order mark. Bytes
// that are not text in it become kReplacementChar; their offsets (from the
// start of bytes) go to *problems. For code page 932, the codes the bytes
// chose among duplicates are noted in *choices.
std::u16string DecodeText(std::string_view bytes, TextEncoding encoding,
                          DecodeProblems* problems = nullptr, Cp932Choices* choices = nullptr);

// DecodeText for bytes that follow the byte order mark, or a later part of a
// longer text cut on a character boundary: nothing is skipped, and problem
// offsets count from base.
std::u16string DecodeTextBody(std::string_view body, TextEncoding encoding,
                              DecodeProblems* problems = nullptr, std::size_t base = 0);

// DecodeTextBody onto the end of out, keeping what out holds and reusing its
// capacity, for a text read block by block.
void DecodeTextAppend(std::string_view body, TextEncoding encoding, std::u16string& out,
                      DecodeProblems* problems = nullptr, std::size_t base = 0,
                      Cp932Choices* choices = nullptr);

// EncodeTextBody onto the end of out, reusing its capacity; the count of
// characters the encoding cannot hold is added to *unmappable. Cut a text
// only between characters: a surrogate pair split between two calls is lost.
// With choices, code page 932 gets the codes its file used (DecodeText).
void EncodeTextAppend(std::u16string_view text, TextEncoding encoding, std::string& out,
                      std::size_t* unmappable = nullptr, const Cp932Choices* choices = nullptr);

// EncodeText without the byte order mark, for a text written in parts.
std::string EncodeTextBody(std::u16string_view text, TextEncoding encoding,
                           std::size_t* unmappable = nullptr);

// Encodes text in the given encoding, byte order mark first. Only code page
// 932 can lose characters (written as "?"); lone surrogates, which no
// encoding holds, become U+FFFD in the Unicode ones. Their count goes to
// *unmappable.
std::string EncodeText(std::u16string_view text, TextEncoding encoding,
                       std::size_t* unmappable = nullptr, const Cp932Choices* choices = nullptr);

}  // namespace sorivant
