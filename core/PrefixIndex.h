// A trie over UTF-16 units that answers "which is the first row, in file
// order, whose source is a prefix of this text?" Each node keeps the smallest
// row ending there and the smallest in its subtree, so a walk stops as soon as
// nothing deeper could win: the cost per position depends on the sources'
// lengths, not on how many rows there are.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorivant {

struct DicRow;

class PrefixIndex {
public:
    static constexpr std::uint32_t kNoRow = UINT32_MAX;

    explicit PrefixIndex(const std::vector<DicRow>& rows);

    // First row whose source is a prefix of rest, or kNoRow. rest must start
    // at a double-byte character: rows starting with anything else are left
    // out of the index, as they can never match.
    std::uint32_t Find(std::u16string_view rest) const {
        std::uint32_t best = rootTerm_;
        std::uint32_t n = rootChild_[rest[0]];
        std::size_t i = 1;
        while (n != 0) {
            const Node& node = nodes_[n];
            if (node.subtreeMin >= best) break;
            best = std::min(best, node.term);
            if (i == rest.size()) break;
            n = Child(node, rest[i++]);
        }
        return best;
    }

    // True when some row could start at c; false means the character is
    // copied whatever happens (a row with empty source only ever copies).
    bool MayStartAt(char16_t c) const { return rootChild_[c] != 0; }

private:
    struct Node {
        std::uint32_t term = kNoRow;
        std::uint32_t subtreeMin = kNoRow;
    };
    // Every edge below the root in one open-addressing table: a lookup is one
    // or two probes, whatever a node's fan-out.
    struct Slot {
        std::uint32_t parent = 0;  // 0 = empty (the root's edges live in rootChild_)
        std::uint32_t child = 0;
        char16_t unit = 0;
    };

    static std::size_t Hash(std::uint32_t parent, char16_t unit) {
        return (parent * 0x9E3779B1u) ^ (unit * 0x85EBCA6Bu);
    }

    std::uint32_t Child(const Node& node, char16_t unit) const {
        const auto parent = static_cast<std::uint32_t>(&node - nodes_.data());
        for (std::size_t i = Hash(parent, unit) & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.parent == parent && slot.unit == unit) return slot.child;
            if (slot.parent == 0) return 0;
        }
    }

    std::uint32_t rootTerm_ = kNoRow;       // a row with an empty source
    std::vector<std::uint32_t> rootChild_;  // by first unit; 0 = none
    std::vector<Node> nodes_;               // nodes_[0] unused
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

}  // namespace sorivant
