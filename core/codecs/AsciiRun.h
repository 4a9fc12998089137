// The decoders' shared fast path: text is mostly ASCII, which comes in runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sorivant::detail {

// Widens the ASCII bytes from p[i] on into d, eight at a time while they last;
// stops at the first byte of 0x80 or above, or at n. Advances i and d.
inline void CopyAsciiRun(const unsigned char* p, std::size_t n, std::size_t& i, char16_t*& d) {
    for (std::uint64_t word; i + 8 <= n; i += 8, d += 8) {
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) break;
        for (int k = 0; k < 8; ++k) d[k] = p[i + k];
    }
    while (i < n && p[i] < 0x80) *d++ = p[i++];
}

}  // namespace sorivant::detail
