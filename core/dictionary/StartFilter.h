// Three bitsets that rule out, before any lookup, nearly every place where
// no source can start: one keyed by the character of each one-character
// source, one by the first two of each two-character source, hashed, and one
// by the first three of each longer source, hashed. A character is a 16-bit
// key (a UTF-16 unit or a code page 932 code). They are small enough for L1
// or near it, since a conversion asks at every character; a false "maybe"
// only costs a lookup.
#pragma once

#include <array>
#include <cstdint>

#include "core/dictionary/FlatImage.h"

namespace sorivant {

// PairBits, TripleBits: the sizes of the two- and three-character sets, 2 to
// the power of each.
template <int PairBits = 16, int TripleBits = 16>
class BasicStartFilter {
  public:
    // k1 and k2 follow k0 in the text, 0 past its end. Branch-free.
    bool MayMatch(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2) const {
        return (singles_.Test(k0 << 16) | MayMatchTwoOrMore(k0, k1, k2)) != 0;
    }
    // The same for a key set with no single characters in it.
    bool MayMatchLonger(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2) const {
        return MayMatchTwoOrMore(k0, k1, k2) != 0;
    }
    bool HasSingles() const {
        std::uint64_t any = 0;
        for (const std::uint64_t word : singles_.words) any |= word;
        return any != 0;
    }

    void AddSingle(std::uint32_t k0) { singles_.Set(k0 << 16); }
    void AddPair(std::uint32_t k0, std::uint32_t k1) { pairs_.Set(PairHash(k0, k1)); }
    void AddTriple(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2) {
        triples_.Set(TripleHash(PairHash(k0, k1), k2));
    }

    void Save(ImageWriter& image) const {
        image.Array(singles_.words);
        image.Array(pairs_.words);
        image.Array(triples_.words);
    }
    void Load(ImageReader& image) {
        image.FixedArray(singles_.words);
        image.FixedArray(pairs_.words);
        image.FixedArray(triples_.words);
    }

  private:
    // 2 to the power of Size bits, each picked by the top Size bits of a hash.
    template <int Size>
    struct Bits {
        std::array<std::uint64_t, (std::size_t{1} << Size) / 64> words{};

        // The bit itself, not a bool, so that the tests combine without branches.
        std::uint64_t Test(std::uint32_t hash) const {
            const std::uint32_t i = hash >> (32 - Size);
            return (words[i >> 6] >> (i & 63)) & 1;
        }
        void Set(std::uint32_t hash) {
            const std::uint32_t i = hash >> (32 - Size);
            words[i >> 6] |= std::uint64_t{1} << (i & 63);
        }
    };

    std::uint64_t MayMatchTwoOrMore(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2) const {
        const std::uint32_t h2 = PairHash(k0, k1);
        return pairs_.Test(h2) | triples_.Test(TripleHash(h2, k2));
    }
    // Multiplicative hashes; their top bits pick a filter bit.
    static std::uint32_t PairHash(std::uint32_t k0, std::uint32_t k1) {
        return k0 * 0x9E3779B1u + k1 * 0x85EBCA77u;
    }
    static std::uint32_t TripleHash(std::uint32_t pairHash, std::uint32_t k2) {
        return pairHash + k2 * 0xC2B2AE3Du;
    }

    Bits<16> singles_;  // keyed by the character itself
    Bits<PairBits> pairs_;
    Bits<TripleBits> triples_;
};

using StartFilter = BasicStartFilter<>;

}  // namespace sorivant
