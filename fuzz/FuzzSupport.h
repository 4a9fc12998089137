// Shared by the fuzz targets: a check that stops the run with its reason, and
// ways to read fuzz input as text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/codecs/Cp932Codes.h"

// Unlike assert, holds in every build type; libFuzzer saves the input on abort.
#define FUZZ_CHECK(cond) \
    ((cond) ? static_cast<void>(0) : ::sorivant::fuzz::Fail(#cond, __FILE__, __LINE__))

namespace sorivant::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Arbitrary UTF-16 units, little-endian pairs; an odd last byte is dropped.
inline std::u16string Utf16Units(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

// The lines of bytes that are rows of the dictionary format, without their
// line ends, at most most of them: a comma, no CR inside, and no empty source
// before a dialect text.
inline std::vector<std::string_view> RowLines(std::string_view bytes, std::size_t most) {
    std::vector<std::string_view> lines;
    while (!bytes.empty() && lines.size() < most) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos) continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos || (comma == 0 && line.size() > 1)) continue;
        lines.push_back(line);
    }
    return lines;
}

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length in units of the character at text[i]: 2 for a surrogate pair, else 1.
inline std::size_t CharLength(std::u16string_view text, std::size_t i) {
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// True when some character appears in bytes with two of its codes: the
// decoded conversion then writes the first for both, the bytes keep each.
inline bool MixesCodes(std::string_view bytes) {
    std::vector<std::pair<char16_t, std::uint16_t>> seen;
    const cp932::SharedCodeBits& shared = cp932::SharedCodes();
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (!cp932::IsLeadByte(lead)) continue;
        if (!cp932::IsTrailByte(trail)) continue;
        const int slot = cp932::LeadIndex(lead) * cp932::kTrailCount + (trail - 0x40);
        ++i;
        if (!cp932::IsSharedCode(shared, slot)) continue;
        const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
        const char16_t c = cp932::kDouble[slot];
        for (const auto& [was, wasCode] : seen)
            if (was == c && wasCode != code) return true;
        seen.emplace_back(c, code);
    }
    return false;
}

}  // namespace sorivant::fuzz
