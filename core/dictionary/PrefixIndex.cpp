#include "core/dictionary/PrefixIndex.h"

#include <algorithm>
#include <string_view>

#include "core/codecs/Cp932.h"
#include "core/dictionary/Dictionary.h"
#include "core/dictionary/FlatImage.h"

namespace sorivant {

std::uint32_t PrefixIndex::Place(std::uint32_t parent, char16_t unit) {
    std::size_t i = Hash(parent, unit);
    while (slots_[i].parent != kEmpty) i = (i + 1) & mask_;
    slots_[i].parent = parent;
    slots_[i].unit = unit;
    return static_cast<std::uint32_t>(i);
}

PrefixIndex::PrefixIndex(const std::vector<DicRow>& rows) {
    static_assert(Dictionary::kMaxRows < kNoTerm, "row numbers must fit a slot");
    Dictionary::CheckRowCount(rows.size(), "");
    std::vector<std::u16string_view> sources;
    sources.reserve(rows.size());
    for (const DicRow& row : rows) {
        const std::u16string& src = row.SourceText;
        if (!src.empty() && IsDoubleByteChar(src[0])) sources.emplace_back(src);
    }
    // The trie has one node per distinct source prefix: sorted, each source
    // adds the characters it does not share with the one before it.
    std::vector<std::u16string_view> sorted = sources;
    std::sort(sorted.begin(), sorted.end());
    std::size_t nodes = 0;
    std::u16string_view previous;
    for (const std::u16string_view src : sorted) {
        const std::size_t common = static_cast<std::size_t>(
            std::mismatch(src.begin(), src.end(), previous.begin(), previous.end()).first -
            src.begin());
        nodes += src.size() - common;
        previous = src;
    }

    SizeTable(nodes);
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
        const std::u16string& src = rows[r].SourceText;
        const auto row = static_cast<std::uint16_t>(r);
        if (src.empty()) {
            rootTerm_ = std::min(rootTerm_, row);
            continue;
        }
        if (!IsDoubleByteChar(src[0])) continue;
        std::uint32_t n = kRoot;
        for (const char16_t u : src) {
            const std::uint32_t child = Child(n, u);
            n = child != kNone ? child : Place(n, u);
        }
        slots_[n].term = std::min(slots_[n].term, row);
        if (src.size() == 1) filter_.AddSingle(src[0]);
        if (src.size() == 2) filter_.AddPair(src[0], src[1]);
        if (src.size() >= 3) filter_.AddTriple(src[0], src[1], src[2]);
    }
    Compress();
    tailView_ = tails_;
}

void PrefixIndex::SizeTable(std::size_t nodes) {
    // Kept under about 70% full, where linear probing stays short.
    std::size_t size = 16;
    shift_ = 60;
    while (size * 7 < nodes * 10) size *= 2, --shift_;
    slots_.assign(size, Slot{});
    slotView_ = slots_;
    mask_ = size - 1;
}

void PrefixIndex::Compress() {
    // A walk costs a probe per node; a node with one child and no row ending
    // in it is merged into that child, which keeps the units it stood for in
    // tails_. Then a long source costs one comparison, not a probe per unit.
    const std::vector<Slot> full = std::move(slots_);
    const auto count = static_cast<std::uint32_t>(full.size());
    std::vector<std::uint32_t> children(count + 1, 0);  // [count] counts the root's
    for (const Slot& slot : full)
        if (slot.parent != kEmpty) ++children[slot.parent == kRoot ? count : slot.parent];
    // Children of each node, grouped by a counting sort.
    std::vector<std::uint32_t> first(count + 2, 0);
    for (std::uint32_t n = 0; n <= count; ++n) first[n + 1] = first[n] + children[n];
    std::vector<std::uint32_t> order(first[count + 1]);
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (std::uint32_t n = 0; n < count; ++n)
        if (full[n].parent != kEmpty)
            order[fill[full[n].parent == kRoot ? count : full[n].parent]++] = n;
    auto merged = [&](std::uint32_t n) { return full[n].term == kNoTerm && children[n] == 1; };

    std::size_t kept = 0;
    for (std::uint32_t n = 0; n < count; ++n)
        if (full[n].parent != kEmpty && (full[n].parent == kRoot || !merged(full[n].parent)))
            ++kept;
    SizeTable(kept);
    tails_.clear();
    // Pending nodes of the full trie, each with the slot of its new parent.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;
    for (std::uint32_t i = first[count]; i < first[count + 1]; ++i)
        pending.emplace_back(order[i], kRoot);
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        const std::uint32_t slot = Place(parent, full[node].unit);
        std::uint32_t last = node;
        const auto tailStart = static_cast<std::uint32_t>(tails_.size());
        while (merged(last)) {
            last = order[first[last]];
            tails_.push_back(full[last].unit);
        }
        slots_[slot].tailStart = tailStart;
        slots_[slot].tailLength = static_cast<std::uint32_t>(tails_.size()) - tailStart;
        slots_[slot].term = full[last].term;
        for (std::uint32_t i = first[last]; i < first[last + 1]; ++i)
            pending.emplace_back(order[i], slot);
    }
}

}  // namespace sorivant

namespace sorivant {

void PrefixIndex::Save(ImageWriter& image) const {
    filter_.Save(image);
    image.Value(rootTerm_);
    image.Array(slotView_);
    image.Array(tailView_);
}

PrefixIndex::PrefixIndex(ImageReader& image, std::size_t rows) {
    filter_.Load(image);
    rootTerm_ = image.Value<std::uint16_t>();
    slotView_ = image.View<Slot>(std::size_t{1} << 24);
    const std::span<const char16_t> tails = image.View<char16_t>(std::size_t{1} << 24);
    tailView_ = std::u16string_view(tails.data(), tails.size());
    const std::size_t size = slotView_.size();
    if (size < 16 || (size & (size - 1)) != 0) throw BadImage{};
    mask_ = size - 1;
    shift_ = 64;
    for (std::size_t s = size; s > 1; s >>= 1) --shift_;
    auto badTerm = [rows](std::uint16_t term) { return term != kNoTerm && term >= rows; };
    if (badTerm(rootTerm_)) throw BadImage{};
    // A probe ends only at a free slot.
    bool anyFree = false;
    for (const Slot& slot : slotView_) {
        if (slot.parent == kEmpty) {
            anyFree = true;
            continue;
        }
        if ((slot.parent != kRoot && slot.parent >= size) || badTerm(slot.term) ||
            std::uint64_t{slot.tailStart} + slot.tailLength > tailView_.size())
            throw BadImage{};
    }
    if (!anyFree) throw BadImage{};
}

}  // namespace sorivant
