#include "core/dictionary/Cp932PrefixIndex.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "core/codecs/Cp932.h"
#include "core/codecs/Cp932Codes.h"
#include "core/codecs/Utf16.h"
#include "core/dictionary/Dictionary.h"
#include "core/dictionary/FlatImage.h"

namespace sorivant {
namespace {

int Slot(std::uint32_t code) {
    return cp932::LeadIndex(static_cast<unsigned char>(code >> 8)) * cp932::kTrailCount +
           static_cast<int>(code & 0xFF) - 0x40;
}

// A source can only match where the text holds it: it starts with a
// double-byte character, and the code page holds every character of it.
bool Matchable(std::u16string_view source, const std::uint16_t* windows) {
    if (source.empty() || !IsDoubleByteChar(source[0])) return false;
    return std::all_of(source.begin(), source.end(),
                       [&](char16_t c) { return windows[c] != cp932::kUnmapped; });
}

bool DependsOnInput(std::u16string_view dialect, const std::bitset<0x10000>& several) {
    for (std::size_t i = 0; i < dialect.size(); ++i) {
        if (IsSurrogatePairAt(dialect, i))
            ++i;
        else if (IsSurrogate(dialect[i]) || several[dialect[i]])
            return true;
    }
    return false;
}

}  // namespace

Cp932PrefixIndex::Cp932PrefixIndex(const std::vector<DicRow>& rows)
    : windows_(cp932::EncodeTable()) {
    static_assert(Dictionary::kMaxRows < kNoTerm, "row numbers must fit a record");
    Dictionary::CheckRowCount(rows.size(), "");
    // A row with an empty source is the first to match everywhere it is not
    // beaten, and only copies: the rows after it never win.
    const std::size_t used = static_cast<std::size_t>(
        std::find_if(rows.begin(), rows.end(),
                     [](const DicRow& row) { return row.SourceText.empty(); }) -
        rows.begin());
    dialectStart_.reserve(used + 1);
    unmappable_.reserve(used);
    for (std::size_t r = 0; r < used; ++r) {
        dialectStart_.push_back(static_cast<std::uint32_t>(dialect_.size()));
        std::size_t lost = 0;
        EncodeCp932Append(rows[r].DialectText, dialect_, &lost);
        unmappable_.push_back(static_cast<std::uint32_t>(lost));
    }
    dialectStart_.push_back(static_cast<std::uint32_t>(dialect_.size()));
    Build(rows, used);
    rootView_ = roots_;
    trieView_ = trie_;
    dialectView_ = dialect_;
    dialectStartView_ = dialectStart_;
    unmappableView_ = unmappable_;
}

void Cp932PrefixIndex::SetFilters(std::u16string_view source, const std::bitset<0x10000>& several) {
    // Mostly each character has one code, and only that is set.
    const std::u16string_view start = source.substr(0, 3);
    if (std::none_of(start.begin(), start.end(), [&](char16_t c) { return several[c]; })) {
        const std::uint32_t c0 = windows_[source[0]];
        if (c0 <= 0xFF) return;  // a match starts at a lead byte
        if (source.size() == 1)
            filter_.AddSingle(c0);
        else if (source.size() == 2)
            filter_.AddPair(c0, windows_[source[1]]);
        else
            filter_.AddTriple(c0, windows_[source[1]], windows_[source[2]]);
        return;
    }
    const cp932::CodesOfChar first = cp932::CodesOf(source[0]);
    const cp932::CodesOfChar second = source.size() > 1 ? cp932::CodesOf(source[1]) : first;
    const cp932::CodesOfChar third = source.size() > 2 ? cp932::CodesOf(source[2]) : first;
    for (int a = 0; a < first.count; ++a) {
        const std::uint32_t c0 = first.codes[a];
        if (c0 <= 0xFF) continue;  // a match starts at a lead byte
        if (source.size() == 1) {
            filter_.AddSingle(c0);
            continue;
        }
        for (int b = 0; b < second.count; ++b) {
            if (source.size() == 2) {
                filter_.AddPair(c0, second.codes[b]);
                continue;
            }
            for (int c = 0; c < third.count; ++c)
                filter_.AddTriple(c0, second.codes[b], third.codes[c]);
        }
    }
}

void Cp932PrefixIndex::Build(const std::vector<DicRow>& rows, std::size_t usedRows) {
    // The trie is keyed by the code Windows writes for each character, and
    // every code of the first character leads to its node.
    const std::uint16_t* windows = cp932::EncodeTable();
    const std::bitset<0x10000>& several = cp932::CharsWithSeveralCodes();
    std::vector<std::uint16_t> keys;
    std::vector<std::uint32_t> keyStart, order;
    std::size_t units = 0;
    for (std::size_t r = 0; r < usedRows; ++r) units += rows[r].SourceText.size();
    keys.reserve(units);
    keyStart.reserve(usedRows + 1);
    order.reserve(usedRows);
    for (std::uint32_t r = 0; r < usedRows; ++r) {
        const std::u16string& src = rows[r].SourceText;
        keyStart.push_back(static_cast<std::uint32_t>(keys.size()));
        if (!Matchable(src, windows)) continue;
        SetFilters(src, several);
        if (DependsOnInput(rows[r].DialectText, several)) usable_ = false;
        for (const char16_t c : src) keys.push_back(windows[c]);
        order.push_back(r);
    }
    keyStart.push_back(static_cast<std::uint32_t>(keys.size()));

    // One node per distinct prefix, found through a hash table keyed by the
    // parent and the code leading to the child.
    struct Edge {
        std::uint32_t parent;
        std::uint16_t code;
        std::uint32_t child;
    };
    std::vector<Edge> edges;
    edges.reserve(keys.size());
    std::vector<std::uint16_t> terms(1, kNoTerm);
    terms.reserve(keys.size() + 1);
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * keys.size() + 16) ++bits;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    std::vector<std::uint64_t> slots(mask + 1, UINT64_MAX);
    std::vector<std::uint32_t> slotNodes(mask + 1);
    for (const std::uint32_t r : order) {
        std::uint32_t node = 0;
        for (std::uint32_t k = keyStart[r]; k < keyStart[r + 1]; ++k) {
            const std::uint64_t slotKey = std::uint64_t{node} << 16 | keys[k];
            std::size_t at =
                static_cast<std::size_t>((slotKey * 0x9E3779B97F4A7C15ull) >> (64 - bits));
            while (slots[at] != UINT64_MAX && slots[at] != slotKey) at = (at + 1) & mask;
            if (slots[at] == UINT64_MAX) {
                slots[at] = slotKey;
                slotNodes[at] = static_cast<std::uint32_t>(terms.size());
                edges.push_back({node, keys[k], slotNodes[at]});
                terms.push_back(kNoTerm);
            }
            node = slotNodes[at];
        }
        terms[node] = std::min(terms[node], static_cast<std::uint16_t>(r));
    }

    // Each node's children together, in the order of their codes.
    const std::size_t nodes = terms.size();
    std::vector<std::uint32_t> first(nodes + 1, 0);
    for (const Edge& e : edges) ++first[e.parent + 1];
    for (std::size_t k = 0; k < nodes; ++k) first[k + 1] += first[k];
    std::vector<std::uint32_t> grouped(edges.size());
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (std::uint32_t k = 0; k < edges.size(); ++k) grouped[fill[edges[k].parent]++] = k;
    for (std::size_t node = 0; node < nodes; ++node)
        if (first[node + 1] - first[node] > 1)
            std::sort(
                grouped.begin() + first[node], grouped.begin() + first[node + 1],
                [&](std::uint32_t a, std::uint32_t b) { return edges[a].code < edges[b].code; });
    auto childCount = [&](std::uint32_t node) { return first[node + 1] - first[node]; };

    // Breadth first from the root's children, which roots_ points at.
    std::vector<std::uint32_t> place(nodes, 0), queue;
    for (std::uint32_t k = first[0]; k < first[1]; ++k) queue.push_back(edges[grouped[k]].child);
    std::size_t size = 0;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const std::uint32_t node = queue[q];
        place[node] = static_cast<std::uint32_t>(size);
        size += 2 + 3 * std::size_t{childCount(node)};
        for (std::uint32_t k = first[node]; k < first[node + 1]; ++k)
            queue.push_back(edges[grouped[k]].child);
    }
    trie_.assign(size, 0);
    for (const std::uint32_t node : queue) {
        std::uint16_t* rec = trie_.data() + place[node];
        const std::uint32_t count = childCount(node);
        rec[0] = terms[node];
        rec[1] = static_cast<std::uint16_t>(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            const Edge& e = edges[grouped[first[node] + k]];
            rec[2 + k] = e.code;
            const std::uint32_t at = place[e.child];
            std::memcpy(rec + 2 + count + 2 * k, &at, sizeof at);
        }
    }
    roots_.assign(static_cast<std::size_t>(cp932::kLeadCount) * cp932::kTrailCount, kNone);
    for (std::uint32_t k = first[0]; k < first[1]; ++k) {
        const Edge& e = edges[grouped[k]];
        const cp932::CodesOfChar codes = cp932::CodesOf(cp932::kDouble[Slot(e.code)]);
        for (int c = 0; c < codes.count; ++c)
            if (codes.codes[c] > 0xFF)
                roots_[static_cast<std::size_t>(Slot(codes.codes[c]))] = place[e.child];
    }
}

Cp932PrefixIndex::Match Cp932PrefixIndex::Find(const unsigned char* p, std::size_t at,
                                               std::size_t n) const {
    const std::uint32_t code0 = std::uint32_t{p[at]} << 8 | p[at + 1];
    const std::uint32_t root = rootView_[static_cast<std::size_t>(Slot(code0))];
    Match best;
    if (root == kNone) return best;
    const std::uint16_t* rec = trieView_.data() + root;
    for (std::size_t i = at + 2;;) {
        if (rec[0] != kNoTerm && rec[0] < best.row) best = {rec[0], i - at};
        const std::uint32_t count = rec[1];
        if (count == 0 || i >= n) break;
        // The next character's code as Windows writes it: bytes that are not
        // text have none a source could hold, and end the walk.
        const unsigned char b = p[i];
        std::uint32_t code = b;
        std::size_t length = 1;
        if (cp932::IsLeadByte(b)) {
            if (i + 1 >= n) break;
            code = code << 8 | p[i + 1];
            length = 2;
            // Only these rows hold codes Windows does not write.
            if (b == 0x87 || b >= 0xED) {
                const unsigned char t = p[i + 1];
                if (!cp932::IsTrailByte(t)) break;
                const char16_t c =
                    cp932::kDouble[cp932::LeadIndex(b) * cp932::kTrailCount + (t - 0x40)];
                if (c == 0) break;
                code = windows_[c];
            }
        }
        const std::uint16_t* codes = rec + 2;
        std::uint32_t k = 0;
        if (count <= 8) {
            while (k < count && codes[k] != code) ++k;
        } else {
            // Branch-free: the first code not below the one sought.
            for (std::uint32_t step = count; step > 1;) {
                const std::uint32_t half = step / 2;
                k = codes[k + half] < code ? k + half : k;
                step -= half;
            }
            if (codes[k] < code) ++k;
        }
        if (k >= count || codes[k] != code) break;
        std::uint32_t child;
        std::memcpy(&child, rec + 2 + count + 2 * k, sizeof child);
        rec = trieView_.data() + child;
        i += length;
    }
    return best;
}

}  // namespace sorivant

namespace sorivant {

void Cp932PrefixIndex::Save(ImageWriter& image) const {
    filter_.Save(image);
    image.Array(rootView_);
    image.Array(trieView_);
    image.Array(dialectView_);
    image.Array(dialectStartView_);
    image.Array(unmappableView_);
    image.Value<std::uint8_t>(usable_ ? 1 : 0);
}

Cp932PrefixIndex::Cp932PrefixIndex(ImageReader& image, std::size_t rows)
    : windows_(cp932::EncodeTable()) {
    filter_.Load(image);
    const std::size_t roots = static_cast<std::size_t>(cp932::kLeadCount) * cp932::kTrailCount;
    rootView_ = image.View<std::uint32_t>(roots);
    if (rootView_.size() != roots) throw BadImage{};
    trieView_ = image.View<std::uint16_t>(std::size_t{1} << 26);
    const std::span<const char> dialect = image.View<char>(std::size_t{1} << 26);
    dialectView_ = std::string_view(dialect.data(), dialect.size());
    dialectStartView_ = image.View<std::uint32_t>(rows + 1);
    unmappableView_ = image.View<std::uint32_t>(rows);
    const auto usable = image.Value<std::uint8_t>();
    if (usable > 1) throw BadImage{};
    usable_ = usable == 1;

    const std::size_t used = unmappableView_.size();
    if (dialectStartView_.size() != used + 1 || dialectStartView_.front() != 0 ||
        dialectStartView_.back() != dialectView_.size() ||
        !std::is_sorted(dialectStartView_.begin(), dialectStartView_.end()))
        throw BadImage{};
    // Records lie one after another; every term names a row with its
    // dialect bytes, and every root and child a record's start.
    std::vector<std::uint64_t> starts(trieView_.size() / 64 + 1, 0);
    for (std::size_t at = 0; at < trieView_.size();) {
        if (trieView_.size() - at < 2) throw BadImage{};
        starts[at / 64] |= std::uint64_t{1} << (at % 64);
        if (trieView_[at] != kNoTerm && trieView_[at] >= used) throw BadImage{};
        at += 2 + 3 * std::size_t{trieView_[at + 1]};
        if (at > trieView_.size()) throw BadImage{};
    }
    auto record = [&](std::uint32_t at) {
        return at < trieView_.size() && ((starts[at / 64] >> (at % 64)) & 1) != 0;
    };
    for (const std::uint32_t root : rootView_)
        if (root != kNone && !record(root)) throw BadImage{};
    for (std::size_t at = 0; at < trieView_.size(); at += 2 + 3 * std::size_t{trieView_[at + 1]}) {
        const std::uint32_t count = trieView_[at + 1];
        for (std::uint32_t k = 0; k < count; ++k) {
            std::uint32_t child;
            std::memcpy(&child, trieView_.data() + at + 2 + count + 2 * k, sizeof child);
            if (!record(child)) throw BadImage{};
        }
    }
}

}  // namespace sorivant
