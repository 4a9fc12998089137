// A trie over UTF-16 units that answers "which is the first row, in file
// order, whose source is a prefix of this text?" Each node keeps the smallest
// row ending there; a walk follows the text as deep as the trie goes, so the
// cost per position depends on the sources' lengths, not on how many rows
// there are.
//
// Layout is for the cache and the branch predictor, since a conversion
// streams megabytes past it: two bitsets small enough for L1 (one-character
// sources, and the first two characters of longer ones) rule out most
// positions before any walk, and every node is one small slot of an
// open-addressing table, so each step of a walk touches a single cache line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorivant {

struct DicRow;

class PrefixIndex {
public:
    static constexpr std::uint32_t kNoRow = UINT32_MAX;

    explicit PrefixIndex(const std::vector<DicRow>& rows);

    // False when no row can match at rest: the character is then copied
    // whatever else holds (a row with an empty source only ever copies). Only
    // rows that start with a double-byte character are indexed, as no other
    // row can ever match, so this is also the double-byte test.
    // next is the character after c, or 0 at the end of the text (a false
    // "maybe" only costs a lookup). Branch-free: a conversion asks this once
    // per character.
    bool MayMatchAt(char16_t c, char16_t next) const {
        return Test(singles_, c) | Test(pairs_, PairBit(c, next));
    }

    // First row whose source is a prefix of rest, or kNoRow; rest is not empty.
    std::uint32_t Find(std::u16string_view rest) const {
        std::uint32_t best = rootTerm_;
        std::uint32_t n = Child(kRoot, rest[0]);
        for (std::size_t i = 1; n != kNone; ++i) {
            best = std::min(best, slots_[n].term);
            if (i == rest.size()) break;
            n = Child(n, rest[i]);
        }
        return best;
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::uint32_t kEmpty = UINT32_MAX;      // parent of a free slot
    static constexpr std::uint32_t kRoot = UINT32_MAX - 1;   // parent of a first unit

    // A node, keyed by its parent's slot and the unit leading to it.
    struct Slot {
        std::uint32_t parent = kEmpty;
        std::uint32_t term = kNoRow;
        char16_t unit = 0;
    };

    using Bits = std::array<std::uint64_t, 0x10000 / 64>;
    static bool Test(const Bits& bits, std::uint32_t i) { return (bits[i >> 6] >> (i & 63)) & 1; }
    static void Set(Bits& bits, std::uint32_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }
    static std::uint32_t PairBit(char16_t a, char16_t b) {
        return static_cast<std::uint32_t>(((std::uint64_t{a} << 16 | b) * 0x9E3779B97F4A7C15ull) >> 48);
    }

    // Fibonacci hashing: the product's high bits mix every bit of the key.
    std::size_t Hash(std::uint32_t parent, char16_t unit) const {
        const std::uint64_t key = std::uint64_t{parent} << 16 | unit;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    std::uint32_t Child(std::uint32_t parent, char16_t unit) const {
        for (std::size_t i = Hash(parent, unit);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.parent == parent && slot.unit == unit) return static_cast<std::uint32_t>(i);
            if (slot.parent == kEmpty) return kNone;
        }
    }

    std::uint32_t Place(std::uint32_t parent, char16_t unit);

    Bits singles_{};  // characters that are a whole source
    Bits pairs_{};    // first two characters of longer sources, hashed
    std::uint32_t rootTerm_ = kNoRow;  // a row with an empty source
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace sorivant
