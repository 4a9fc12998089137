// Test helpers: write Japanese in UTF-8 literals, feed the core code page 932 bytes.
#pragma once

#include <string>
#include <string_view>

#include "core/codecs/Cp932.h"
#include "core/codecs/Utf8.h"

namespace sorivant::test {

inline std::u16string U(std::string_view utf8) { return *DecodeUtf8(utf8); }
inline std::string U8(std::u16string_view s) { return EncodeUtf8(s); }
// UTF-8 literal to code page 932 bytes.
inline std::string Sjis(std::string_view utf8) { return EncodeCp932(U(utf8)); }

}  // namespace sorivant::test
