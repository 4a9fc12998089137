// UTF-8 for the command-line tool's --utf8 mode.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sorivant {

// nullopt on malformed input; *badOffset then holds the offending byte's offset.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes, std::size_t* badOffset = nullptr);

// DecodeUtf8 into the end of out, keeping what out holds and reusing its
// capacity. False on malformed input: *badOffset then holds the offending
// byte's offset plus firstOffset, and out ends with the text before it.
bool DecodeUtf8Append(std::string_view bytes, std::u16string& out, std::size_t* badOffset = nullptr,
                      std::size_t firstOffset = 0);

// For a stream read block by block: like DecodeUtf8Append, except that a
// character cut off by the end of bytes (a lead byte followed by fewer
// continuation bytes than it announces, all of them well formed) is left
// undecoded, as the next block may complete it. Returns how many bytes were
// decoded, or nullopt on malformed input. The caller puts the bytes left over
// in front of the next block and decodes the last block with
// DecodeUtf8Append, where a character cut off at the end is malformed.
std::optional<std::size_t> DecodeUtf8WholeChars(std::string_view bytes, std::u16string& out,
                                                std::size_t* badOffset = nullptr,
                                                std::size_t firstOffset = 0);

// Lone surrogates become U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// EncodeUtf8 into the end of out, reusing its capacity. A surrogate pair
// split between two calls becomes two U+FFFD, so cut a text only between
// characters.
void EncodeUtf8Append(std::u16string_view text, std::string& out);

}  // namespace sorivant
