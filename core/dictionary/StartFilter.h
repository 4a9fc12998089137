// Three bitsets that rule out, before any lookup, nearly every place where
// no source can start: one keyed by the character of each one-character
// source, one by the first two of each two-character source, hashed, and one
// by the first three of each longer source, hashed. A character is a 16-bit
// key (a UTF-16 unit or a code page 932 code). They are small enough for L1,
// since a conversion asks at every character; a false "maybe" only costs a
// lookup.
#pragma once

#include <array>
#include <cstdint>

#include "core/dictionary/FlatImage.h"

namespace sorivant {

class StartFilter {
  public:
    // k1 and k2 follow k0 in the text, 0 past its end. Branch-free.
    bool MayMatch(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2) const {
        const std::uint32_t h2 = PairHash(k0, k1);
        return (Test(singles_, k0) | Test(pairs_, h2 >> 16) |
                Test(triples_, TripleHash(h2, k2) >> 16)) != 0;
    }

    // The same for a key set with no single characters in it.
    bool MayMatchLonger(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2) const {
        const std::uint32_t h2 = PairHash(k0, k1);
        return (Test(pairs_, h2 >> 16) | Test(triples_, TripleHash(h2, k2) >> 16)) != 0;
    }
    bool HasSingles() const {
        std::uint64_t any = 0;
        for (const std::uint64_t bits : singles_) any |= bits;
        return any != 0;
    }

    void AddSingle(std::uint32_t k0) { Set(singles_, k0); }
    void AddPair(std::uint32_t k0, std::uint32_t k1) { Set(pairs_, PairHash(k0, k1) >> 16); }
    void AddTriple(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2) {
        Set(triples_, TripleHash(PairHash(k0, k1), k2) >> 16);
    }

    void Save(ImageWriter& image) const {
        image.Array(singles_);
        image.Array(pairs_);
        image.Array(triples_);
    }
    void Load(ImageReader& image) {
        image.FixedArray(singles_);
        image.FixedArray(pairs_);
        image.FixedArray(triples_);
    }

  private:
    using Bits = std::array<std::uint64_t, 0x10000 / 64>;
    // The bit itself, not a bool, so that the three tests combine without branches.
    static std::uint64_t Test(const Bits& bits, std::uint32_t i) {
        return (bits[(i >> 6) & 0x3FF] >> (i & 63)) & 1;
    }
    static void Set(Bits& bits, std::uint32_t i) {
        bits[(i >> 6) & 0x3FF] |= std::uint64_t{1} << (i & 63);
    }
    // Multiplicative hashes; their top 16 bits pick a filter bit.
    static std::uint32_t PairHash(std::uint32_t k0, std::uint32_t k1) {
        return k0 * 0x9E3779B1u + k1 * 0x85EBCA77u;
    }
    static std::uint32_t TripleHash(std::uint32_t pairHash, std::uint32_t k2) {
        return pairHash + k2 * 0xC2B2AE3Du;
    }

    Bits singles_{};
    Bits pairs_{};
    Bits triples_{};
};

}  // namespace sorivant
