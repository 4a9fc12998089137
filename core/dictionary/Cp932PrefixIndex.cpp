#include "core/dictionary/Cp932PrefixIndex.h"

#include <algorithm>
#include <numeric>

#include "core/codecs/Cp932.h"
#include "core/codecs/Cp932Codes.h"
#include "core/codecs/Utf16.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant {
namespace {

int Slot(std::uint32_t code) {
    return cp932::LeadIndex(static_cast<unsigned char>(code >> 8)) * cp932::kTrailCount +
           static_cast<int>(code & 0xFF) - 0x40;
}

// A source can only match where the text holds it: it starts with a
// double-byte character, and the code page holds every character of it.
bool Matchable(std::u16string_view source) {
    if (source.empty() || !IsDoubleByteChar(source[0])) return false;
    return std::all_of(source.begin(), source.end(),
                       [](char16_t c) { return cp932::CodesOf(c).count > 0; });
}

bool DependsOnInput(std::u16string_view dialect) {
    for (std::size_t i = 0; i < dialect.size(); ++i) {
        if (IsSurrogatePairAt(dialect, i))
            ++i;
        else if (IsSurrogate(dialect[i]) || cp932::HasSeveralCodes(dialect[i]))
            return true;
    }
    return false;
}

}  // namespace

Cp932PrefixIndex::Cp932PrefixIndex(const std::vector<DicRow>& rows) {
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
}

void Cp932PrefixIndex::SetFilters(std::u16string_view source) {
    const cp932::CodesOfChar first = cp932::CodesOf(source[0]);
    const cp932::CodesOfChar second = source.size() > 1 ? cp932::CodesOf(source[1]) : first;
    const cp932::CodesOfChar third = source.size() > 2 ? cp932::CodesOf(source[2]) : first;
    for (int a = 0; a < first.count; ++a) {
        const std::uint32_t c0 = first.codes[a];
        if (c0 <= 0xFF) continue;  // a match starts at a lead byte
        if (source.size() == 1) {
            Set(singles_, c0);
            continue;
        }
        for (int b = 0; b < second.count; ++b) {
            const std::uint32_t h2 = PairHash(c0, second.codes[b]);
            if (source.size() == 2) {
                Set(pairs_, h2 >> 16);
                continue;
            }
            for (int c = 0; c < third.count; ++c)
                Set(triples_, TripleHash(h2, third.codes[c]) >> 16);
        }
    }
}

void Cp932PrefixIndex::Build(const std::vector<DicRow>& rows, std::size_t usedRows) {
    std::vector<std::uint32_t> order;
    for (std::uint32_t r = 0; r < usedRows; ++r) {
        if (!Matchable(rows[r].SourceText)) continue;
        order.push_back(r);
        SetFilters(rows[r].SourceText);
        if (DependsOnInput(rows[r].DialectText)) usable_ = false;
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return rows[a].SourceText < rows[b].SourceText;
    });

    // Sorted, each source adds the characters it does not share with the one
    // before it; a node's children come in the order of their units.
    struct Edge {
        std::uint32_t parent;
        char16_t unit;
        std::uint32_t child;
    };
    std::vector<Edge> edges;
    nodes_.assign(1, Node{});
    std::vector<std::uint32_t> path{0};
    std::u16string_view previous;
    for (const std::uint32_t r : order) {
        const std::u16string_view src = rows[r].SourceText;
        const std::size_t common = static_cast<std::size_t>(
            std::mismatch(src.begin(), src.end(), previous.begin(), previous.end()).first -
            src.begin());
        path.resize(common + 1);
        for (std::size_t d = common; d < src.size(); ++d) {
            const auto id = static_cast<std::uint32_t>(nodes_.size());
            nodes_.emplace_back();
            edges.push_back({path[d], src[d], id});
            path.push_back(id);
        }
        Node& end = nodes_[path[src.size()]];
        end.term = std::min(end.term, r);
        previous = src;
    }

    roots_.assign(static_cast<std::size_t>(cp932::kLeadCount) * cp932::kTrailCount, kNone);
    for (const Edge& e : edges) {
        ++nodes_[e.parent].edges;
        if (e.parent != 0) continue;
        const cp932::CodesOfChar codes = cp932::CodesOf(e.unit);
        for (int k = 0; k < codes.count; ++k)
            if (codes.codes[k] > 0xFF)
                roots_[static_cast<std::size_t>(Slot(codes.codes[k]))] = e.child;
    }
    std::uint32_t next = 0;
    for (Node& node : nodes_) {
        node.firstEdge = next;
        next += node.edges;
    }
    edgeUnits_.resize(edges.size());
    edgeNodes_.resize(edges.size());
    std::vector<std::uint32_t> fill(nodes_.size());
    for (std::size_t k = 0; k < nodes_.size(); ++k) fill[k] = nodes_[k].firstEdge;
    for (const Edge& e : edges) {
        const std::uint32_t at = fill[e.parent]++;
        edgeUnits_[at] = e.unit;
        edgeNodes_[at] = e.child;
    }
}

std::uint32_t Cp932PrefixIndex::Child(const Node& node, char16_t unit) const {
    const char16_t* first = edgeUnits_.data() + node.firstEdge;
    const char16_t* last = first + node.edges;
    const char16_t* it =
        node.edges <= 8 ? std::find(first, last, unit) : std::lower_bound(first, last, unit);
    if (it == last || *it != unit) return kNone;
    return edgeNodes_[node.firstEdge + static_cast<std::size_t>(it - first)];
}

Cp932PrefixIndex::Match Cp932PrefixIndex::Find(const unsigned char* p, std::size_t at,
                                               std::size_t n) const {
    const std::uint32_t code0 = std::uint32_t{p[at]} << 8 | p[at + 1];
    std::uint32_t id = roots_[static_cast<std::size_t>(Slot(code0))];
    Match best;
    if (id == kNone) return best;
    std::size_t i = at + 2;
    for (;;) {
        const Node& node = nodes_[id];
        if (node.term < best.row) best = {node.term, i - at};
        if (node.edges == 0 || i >= n) break;
        // The next character as it reads; bytes that are not text end the walk.
        const unsigned char b = p[i];
        char16_t unit;
        std::size_t length = 1;
        if (b < 0x80) {
            unit = b;
        } else if (cp932::IsLeadByte(b)) {
            if (i + 1 >= n || !cp932::IsTrailByte(p[i + 1])) break;
            unit = cp932::kDouble[cp932::LeadIndex(b) * cp932::kTrailCount + (p[i + 1] - 0x40)];
            if (unit == 0) break;
            length = 2;
        } else {
            unit = cp932::kSingle[b];
            if (unit == 0) break;
        }
        id = Child(node, unit);
        if (id == kNone) break;
        i += length;
    }
    return best;
}

}  // namespace sorivant
