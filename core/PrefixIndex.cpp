#include "core/PrefixIndex.h"

#include <map>

#include "core/Cp932.h"
#include "core/Dictionary.h"

namespace sorivant {

PrefixIndex::PrefixIndex(const std::vector<DicRow>& rows) {
    // Build with maps, then flatten into arrays for the lookups.
    struct BuildNode {
        std::uint32_t term = kNoRow;
        std::map<char16_t, std::uint32_t> children;
    };
    std::vector<BuildNode> tmp(1);  // tmp[0] is the root
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
        const std::u16string& src = rows[r].SourceText;
        if (!src.empty() && !IsDoubleByteChar(src[0])) continue;
        std::uint32_t n = 0;
        for (char16_t u : src) {
            auto it = tmp[n].children.find(u);
            if (it == tmp[n].children.end()) {
                tmp.emplace_back();
                it = tmp[n].children.emplace(u, static_cast<std::uint32_t>(tmp.size() - 1)).first;
            }
            n = it->second;
        }
        tmp[n].term = std::min(tmp[n].term, r);
    }
    rootTerm_ = tmp[0].term;
    rootChild_.assign(0x10000, 0);
    for (const auto& [unit, child] : tmp[0].children) rootChild_[unit] = child;

    std::size_t edges = 0;
    for (std::uint32_t n = 1; n < tmp.size(); ++n) edges += tmp[n].children.size();
    std::size_t size = 16;
    while (size < edges * 2) size *= 2;  // at most half full keeps probes short
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    nodes_.assign(tmp.size(), Node{});
    for (std::uint32_t n = 1; n < tmp.size(); ++n) {
        nodes_[n].term = tmp[n].term;
        for (const auto& [unit, child] : tmp[n].children) {
            std::size_t i = Hash(n, unit) & mask_;
            while (slots_[i].parent != 0) i = (i + 1) & mask_;
            slots_[i] = Slot{n, child, unit};
        }
    }
    // Children are numbered after their parents, so one pass from the back
    // settles every subtree minimum.
    for (std::uint32_t n = static_cast<std::uint32_t>(tmp.size()) - 1; n >= 1; --n) {
        Node& node = nodes_[n];
        node.subtreeMin = std::min(node.subtreeMin, node.term);
        for (const auto& [unit, child] : tmp[n].children)
            node.subtreeMin = std::min(node.subtreeMin, nodes_[child].subtreeMin);
    }
}

}  // namespace sorivant
