#include "core/PrefixIndex.h"

#include <map>
#include <stdexcept>

#include "core/Cp932.h"
#include "core/Dictionary.h"

namespace sorivant {

std::uint32_t PrefixIndex::Place(std::uint32_t parent, char16_t unit) {
    std::size_t i = Hash(parent, unit);
    while (slots_[i].parent != kEmpty) i = (i + 1) & mask_;
    slots_[i].parent = parent;
    slots_[i].unit = unit;
    return static_cast<std::uint32_t>(i);
}

PrefixIndex::PrefixIndex(const std::vector<DicRow>& rows) {
    // Build with maps, then lay the nodes out in the table.
    if (rows.size() >= kNoTerm) throw std::length_error("too many dictionary rows to index");
    struct BuildNode {
        std::uint16_t term = kNoTerm;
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
        tmp[n].term = std::min(tmp[n].term, static_cast<std::uint16_t>(r));
        if (src.size() == 1) Set(singles_, src[0]);
        if (src.size() == 2) Set(pairs_, PairHash(src[0], src[1]) >> 16);
        if (src.size() >= 3) Set(triples_, TripleHash(PairHash(src[0], src[1]), src[2]) >> 16);
    }
    rootTerm_ = tmp[0].term;

    // Kept under about 70% full, where linear probing stays short.
    std::size_t size = 16;
    shift_ = 60;
    while (size * 7 < tmp.size() * 10) size *= 2, --shift_;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    // Parents are numbered before their children, so each parent has its
    // slot by the time its children are placed.
    std::vector<std::uint32_t> slotOf(tmp.size(), kRoot);
    for (std::uint32_t n = 0; n < tmp.size(); ++n) {
        for (const auto& [unit, child] : tmp[n].children) {
            const std::uint32_t s = Place(slotOf[n], unit);
            slotOf[child] = s;
            slots_[s].term = tmp[child].term;
        }
    }
}

}  // namespace sorivant
