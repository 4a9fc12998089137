// UTF-8 for the command-line tool's --utf8 mode.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sorivant {

// nullopt on malformed input; *badOffset then holds the offending byte's offset.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes, std::size_t* badOffset = nullptr);

// Lone surrogates become U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace sorivant
