#include "core/engine/Cp932Conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/codecs/Cp932Tables.h"

namespace sorivant {
namespace {

// One bit per lead byte's row and trail byte: set when the pair reads as a
// character. Rows are numbered from 1, so row 0 is every byte that is no lead.
struct PairTable {
    std::array<std::uint8_t, 256> row{};
    std::array<std::uint64_t, (cp932::kLeadCount + 1) * 256 / 64> valid{};

    bool Valid(unsigned char lead, unsigned char trail) const {
        const unsigned bit = unsigned{row[lead]} << 8 | trail;
        return (valid[bit >> 6] >> (bit & 63)) & 1;
    }
};

PairTable BuildPairTable() {
    PairTable table;
    for (int lead = 0; lead < 256; ++lead) {
        const auto b = static_cast<unsigned char>(lead);
        if (!cp932::IsLeadByte(b)) continue;
        table.row[b] = static_cast<std::uint8_t>(cp932::LeadIndex(b) + 1);
        for (int t = 0x40; t <= 0xFC; ++t) {
            if (!cp932::IsTrailByte(static_cast<unsigned char>(t))) continue;
            if (cp932::kDouble[cp932::LeadIndex(b) * cp932::kTrailCount + (t - 0x40)] == 0)
                continue;
            const unsigned bit = unsigned{table.row[b]} << 8 | static_cast<unsigned>(t);
            table.valid[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
    }
    return table;
}

const PairTable& Pairs() {
    static const PairTable table = BuildPairTable();
    return table;
}

// The raw code of the character at p[j] (0 past the end) and its length.
struct Code {
    std::uint32_t code;
    std::size_t length;
};
inline Code CodeAt(const unsigned char* p, std::size_t j, std::size_t n) {
    if (j >= n) return {0, 0};
    const unsigned char b = p[j];
    if (cp932::IsLeadByte(b) && j + 1 < n) return {std::uint32_t{b} << 8 | p[j + 1], 2};
    return {b, 1};
}

}  // namespace

Cp932Scan ConvertCp932Until(const Cp932PrefixIndex& index, std::string_view bytes,
                            std::size_t until, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t stop = std::min(until, n);
    const PairTable& pairs = Pairs();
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
        if (pairs.row[b] == 0) {
            if (cp932::kSingle[b] == 0) {
                scan.badByte = i;
                break;
            }
            ++i;
            continue;
        }
        if (i + 1 >= n || !pairs.Valid(b, p[i + 1])) {
            scan.badByte = i;
            break;
        }
        // A run of double-byte characters: the codes of the two after a
        // position are carried on to the next.
        std::uint32_t code0 = std::uint32_t{b} << 8 | p[i + 1];
        Code c1 = CodeAt(p, i + 2, n);
        Code c2 = CodeAt(p, i + 2 + c1.length, n);
        for (;;) {
            if (index.MayMatchAt(code0, c1.code, c2.code)) {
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
            if (i >= stop || c1.length != 2 || !pairs.Valid(p[i], p[i + 1])) break;
            code0 = c1.code;
            c1 = c2;
            c2 = CodeAt(p, i + 2 + c1.length, n);
        }
    }
    out.append(bytes.data() + copyFrom, i - copyFrom);
    scan.stopped = i;
    return scan;
}

std::size_t FirstUndecodableCp932(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const PairTable& pairs = Pairs();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (pairs.row[b] == 0) {
            if (cp932::kSingle[b] == 0) return i;
            ++i;
        } else {
            if (i + 1 >= n || !pairs.Valid(b, p[i + 1])) return i;
            i += 2;
        }
    }
    return Cp932Scan::kNone;
}

}  // namespace sorivant
