// A trie over UTF-16 units that answers "which is the first row, in file
// order, whose source is a prefix of this text?" Each node keeps the smallest
// row ending there; a walk follows the text as deep as the trie goes, so the
// cost per position depends on the sources' lengths, not on how many rows
// there are.
//
// Layout is for the cache and the branch predictor, since a conversion
// streams megabytes past it: a StartFilter rules out nearly every position
// that cannot match before any walk, and every node is one small slot of an
// open-addressing table, so each step of a walk touches a single cache line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/StartFilter.h"

namespace sorivant {

struct DicRow;
class ImageReader;
class ImageWriter;

class PrefixIndex {
  public:
    static constexpr std::uint32_t kNoRow = UINT32_MAX;

    explicit PrefixIndex(const std::vector<DicRow>& rows);
    // The index as Save wrote it, for a dictionary of rows rows; throws
    // BadImage for one whose slots could lead a walk astray.
    PrefixIndex(ImageReader& image, std::size_t rows);
    void Save(ImageWriter& image) const;

    // False when no row can match at rest: the character is then copied
    // whatever else holds (a row with an empty source only ever copies). Only
    // rows that start with a double-byte character are indexed, as no other
    // row can ever match, so this is also the double-byte test.
    // c1 and c2 follow c0 in the text, 0 past its end (a false "maybe" only
    // costs a lookup). Branch-free: a conversion asks this once per character.
    bool MayMatchAt(char16_t c0, char16_t c1, char16_t c2) const {
        return filter_.MayMatch(c0, c1, c2);
    }

    // First row whose source is a prefix of rest, or kNoRow; rest is not empty.
    std::uint32_t Find(std::u16string_view rest) const {
        std::uint16_t best = rootTerm_;
        Walk(rest, [&](std::uint16_t term) { best = std::min(best, term); });
        return best == kNoTerm ? kNoRow : best;
    }

    // Calls visit(row) for every node along the walk of Find that ends a
    // source, shortest source first; each gives the first row of that source.
    template <class Visit>
    void VisitPrefixes(std::u16string_view rest, Visit&& visit) const {
        if (rootTerm_ != kNoTerm) visit(std::uint32_t{rootTerm_});
        Walk(rest, [&](std::uint16_t term) {
            if (term != kNoTerm) visit(std::uint32_t{term});
        });
    }

  private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::uint32_t kEmpty = UINT32_MAX;     // parent of a free slot
    static constexpr std::uint32_t kRoot = UINT32_MAX - 1;  // parent of a first unit

    // Row numbers fit in 16 bits (a dictionary has at most 10000 rows). A
    // node is keyed by its parent's slot and the unit leading to it; the
    // units after that one which it stands for are in tails_.
    static constexpr std::uint16_t kNoTerm = UINT16_MAX;
    struct Slot {
        std::uint32_t parent = kEmpty;
        char16_t unit = 0;
        std::uint16_t term = kNoTerm;
        std::uint32_t tailStart = 0;
        std::uint32_t tailLength = 0;
    };

    // Fibonacci hashing: the product's high bits mix every bit of the key.
    std::size_t Hash(std::uint32_t parent, char16_t unit) const {
        const std::uint64_t key = std::uint64_t{parent} << 16 | unit;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    std::uint32_t Child(std::uint32_t parent, char16_t unit) const {
        for (std::size_t i = Hash(parent, unit);; i = (i + 1) & mask_) {
            const Slot& slot = slotView_[i];
            if (slot.parent == parent && slot.unit == unit) return static_cast<std::uint32_t>(i);
            if (slot.parent == kEmpty) return kNone;
        }
    }

    // Follows rest down the trie, handing each node's term (kNoTerm where
    // no source ends) to onNode, shortest first.
    template <class OnNode>
    void Walk(std::u16string_view rest, OnNode&& onNode) const {
        std::uint32_t n = Child(kRoot, rest[0]);
        for (std::size_t i = 1; n != kNone;) {
            const Slot& slot = slotView_[n];
            if (slot.tailLength != 0) {
                // A run of nodes with one child each and no row ending in
                // them, compared at once.
                if (rest.size() - i < slot.tailLength ||
                    !std::equal(rest.begin() + i, rest.begin() + i + slot.tailLength,
                                tailView_.begin() + slot.tailStart))
                    break;
                i += slot.tailLength;
            }
            onNode(slot.term);
            if (i == rest.size()) break;
            n = Child(n, rest[i++]);
        }
    }

    std::uint32_t Place(std::uint32_t parent, char16_t unit);
    void SizeTable(std::size_t nodes);
    void Compress();

    StartFilter filter_;
    std::uint16_t rootTerm_ = kNoTerm;  // a row with an empty source
    // Built in slots_ and tails_, or read from an image; walks read the views.
    std::vector<Slot> slots_;
    std::u16string tails_;
    std::span<const Slot> slotView_;
    std::u16string_view tailView_;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace sorivant
