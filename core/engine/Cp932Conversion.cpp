#include "core/engine/Cp932Conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/codecs/Cp932Tables.h"

namespace sorivant {
namespace {

// One bit per double-byte code (lead << 8 | trail), set when it reads as a
// character: one lookup tells a whole character good. A single byte's code is
// below every lead's, so none of those is set.
struct CodeTable {
    std::array<std::uint64_t, 0x10000 / 64> valid{};

    bool Valid(std::uint32_t code) const { return (valid[code >> 6] >> (code & 63)) & 1; }
};

CodeTable BuildCodeTable() {
    CodeTable table;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        const auto b = static_cast<unsigned char>(lead);
        if (!cp932::IsLeadByte(b)) continue;
        for (unsigned t = 0x40; t <= 0xFC; ++t) {
            if (!cp932::IsTrailByte(static_cast<unsigned char>(t))) continue;
            if (cp932::kDouble[cp932::LeadIndex(b) * cp932::kTrailCount + (t - 0x40)] == 0)
                continue;
            const unsigned code = lead << 8 | t;
            table.valid[code >> 6] |= std::uint64_t{1} << (code & 63);
        }
    }
    return table;
}

const CodeTable& Codes() {
    static const CodeTable table = BuildCodeTable();
    return table;
}

// The lead bytes, 0x81-0x9F and 0xE0-0xFC, are one range once bit 5 is
// flipped: one test.
inline bool IsLead(unsigned char b) { return static_cast<unsigned char>((b ^ 0x20) - 0xA1) < 0x3C; }

// The raw code of the character at p[j] (0 past the end) and its length.
struct Code {
    std::uint32_t code;
    std::size_t length;
};
inline Code CodeAt(const unsigned char* p, std::size_t j, std::size_t n) {
    if (j >= n) return {0, 0};
    const unsigned char b = p[j];
    if (IsLead(b) && j + 1 < n) return {std::uint32_t{b} << 8 | p[j + 1], 2};
    return {b, 1};
}

// Singles: whether the index has sources of one character, whose test the
// scan of any other dictionary leaves out.
template <bool Singles>
Cp932Scan Scan(const Cp932PrefixIndex& index, std::string_view bytes, std::size_t until,
               std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t stop = std::min(until, n);
    const CodeTable& codes = Codes();
    Cp932Scan scan;
    std::size_t i = 0;
    std::size_t copyFrom = 0;  // bytes left alone are copied a run at a time
    while (i < stop) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            for (std::uint64_t word; i + 8 <= stop; i += 8) {
                std::memcpy(&word, p + i, 8);
                if (word & 0x8080808080808080ull) break;
            }
            while (i < stop && p[i] < 0x80) ++i;
            continue;
        }
        if (!IsLead(b)) {
            if (cp932::kSingle[b] == 0) {
                scan.badByte = i;
                break;
            }
            ++i;
            continue;
        }
        std::uint32_t code0 = std::uint32_t{b} << 8 | (i + 1 < n ? p[i + 1] : 0);
        if (i + 1 >= n || !codes.Valid(code0)) {
            scan.badByte = i;
            break;
        }
        // A run of double-byte characters: the codes of the two after a
        // position are carried on to the next.
        Code c1 = CodeAt(p, i + 2, n);
        Code c2 = CodeAt(p, i + 2 + c1.length, n);
        for (;;) {
            const bool may = Singles ? index.MayMatchAt(code0, c1.code, c2.code)
                                     : index.MayMatchLongerAt(code0, c1.code, c2.code);
            if (may) {
                const Cp932PrefixIndex::Match m = index.Find(p, i, n);
                // An empty replacement ends the search yet copies the character.
                if (m.row != Cp932PrefixIndex::kNoRow) {
                    const std::string_view dialect = index.DialectBytes(m.row);
                    if (!dialect.empty()) {
                        out.append(bytes.data() + copyFrom, i - copyFrom);
                        out.append(dialect);
                        scan.unmappable += index.DialectUnmappable(m.row);
                        i += m.bytes;
                        copyFrom = i;
                        break;
                    }
                }
            }
            i += 2;
            // Anything but another whole double-byte character goes back to
            // the loop above, which also finds a bad one.
            if (i >= stop || !codes.Valid(c1.code)) break;
            code0 = c1.code;
            c1 = c2;
            c2 = CodeAt(p, i + 2 + c1.length, n);
        }
    }
    out.append(bytes.data() + copyFrom, i - copyFrom);
    scan.stopped = i;
    return scan;
}

}  // namespace

Cp932Scan ConvertCp932Until(const Cp932PrefixIndex& index, std::string_view bytes,
                            std::size_t until, std::string& out) {
    return index.HasSingles() ? Scan<true>(index, bytes, until, out)
                              : Scan<false>(index, bytes, until, out);
}

std::size_t FirstUndecodableCp932(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const CodeTable& codes = Codes();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (!IsLead(b)) {
            if (cp932::kSingle[b] == 0) return i;
            ++i;
        } else {
            if (i + 1 >= n || !codes.Valid(std::uint32_t{b} << 8 | p[i + 1])) return i;
            i += 2;
        }
    }
    return Cp932Scan::kNone;
}

}  // namespace sorivant
