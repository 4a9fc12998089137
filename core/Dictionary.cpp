#include "core/Dictionary.h"

#include <algorithm>
#include <climits>
#include <map>

#include "core/Cp932.h"

namespace sorivant {
namespace {

std::string DescribeError(const std::string& file, std::size_t line, const std::string& reason) {
    std::string where = "辞書ファイル「" + file + "」";
    if (line > 0) where += "の " + std::to_string(line) + " 行目";
    return where + ": " + reason;
}

constexpr std::uint32_t kNoRow = UINT32_MAX;

}  // namespace

DictionaryError::DictionaryError(std::string file, std::size_t line, std::string reason)
    : std::runtime_error(DescribeError(file, line, reason)),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

// A trie over UTF-16 units. Each node keeps the smallest row number ending
// there and the smallest in its subtree, so a lookup can stop as soon as no
// deeper row could beat the best found: the cost per position depends on the
// sources' lengths, not on how many rows there are.
struct Dictionary::Index {
    struct Node {
        std::uint32_t term = kNoRow;
        std::uint32_t subtreeMin = kNoRow;
        std::uint32_t firstEdge = 0;
        std::uint32_t edgeCount = 0;
    };
    struct Edge {
        char16_t unit;
        std::uint32_t child;
    };

    std::uint32_t rootTerm = kNoRow;       // a row with an empty source
    std::vector<std::uint32_t> rootChild;  // by first unit; 0 = none
    std::vector<Node> nodes;               // nodes[0] unused
    std::vector<Edge> edges;

    explicit Index(const std::vector<DicRow>& rows) { Build(rows); }

    std::uint32_t Child(const Node& node, char16_t unit) const {
        const Edge* first = edges.data() + node.firstEdge;
        const Edge* last = first + node.edgeCount;
        if (node.edgeCount <= 8) {
            for (const Edge* e = first; e != last; ++e)
                if (e->unit == unit) return e->child;
            return 0;
        }
        const Edge* e = std::lower_bound(first, last, unit,
                                         [](const Edge& a, char16_t u) { return a.unit < u; });
        return (e != last && e->unit == unit) ? e->child : 0;
    }

    std::uint32_t Find(std::u16string_view rest) const {
        std::uint32_t best = rootTerm;
        if (rest.empty()) return best;
        std::uint32_t n = rootChild[rest[0]];
        std::size_t i = 1;
        while (n != 0) {
            const Node& node = nodes[n];
            if (node.subtreeMin >= best) break;
            best = std::min(best, node.term);
            if (i == rest.size()) break;
            n = Child(node, rest[i++]);
        }
        return best;
    }

private:
    void Build(const std::vector<DicRow>& rows) {
        // Build with maps, then flatten into arrays for the lookups.
        struct BuildNode {
            std::uint32_t term = kNoRow;
            std::map<char16_t, std::uint32_t> children;
        };
        std::vector<BuildNode> tmp(1);  // tmp[0] is the root
        for (std::uint32_t r = 0; r < rows.size(); ++r) {
            std::uint32_t n = 0;
            for (char16_t u : rows[r].SourceText) {
                auto it = tmp[n].children.find(u);
                if (it == tmp[n].children.end()) {
                    tmp.emplace_back();
                    it = tmp[n].children.emplace(u, static_cast<std::uint32_t>(tmp.size() - 1)).first;
                }
                n = it->second;
            }
            tmp[n].term = std::min(tmp[n].term, r);
        }
        rootTerm = tmp[0].term;
        rootChild.assign(0x10000, 0);
        nodes.assign(tmp.size(), Node{});
        for (std::uint32_t n = 1; n < tmp.size(); ++n) {
            nodes[n].term = tmp[n].term;
            nodes[n].firstEdge = static_cast<std::uint32_t>(edges.size());
            nodes[n].edgeCount = static_cast<std::uint32_t>(tmp[n].children.size());
            for (const auto& [unit, child] : tmp[n].children) edges.push_back({unit, child});
        }
        for (const auto& [unit, child] : tmp[0].children) rootChild[unit] = child;
        // Children always have larger numbers than their parents, so one pass
        // from the back settles every subtree minimum.
        for (std::uint32_t n = static_cast<std::uint32_t>(tmp.size()) - 1; n >= 1; --n) {
            Node& node = nodes[n];
            node.subtreeMin = std::min(node.subtreeMin, node.term);
            for (std::uint32_t e = node.firstEdge; e < node.firstEdge + node.edgeCount; ++e)
                node.subtreeMin = std::min(node.subtreeMin, nodes[edges[e].child].subtreeMin);
        }
    }
};

Dictionary::Dictionary(std::vector<DicRow> rows, std::vector<std::size_t> undecodableLines)
    : rows_(std::move(rows)), undecodableLines_(std::move(undecodableLines)) {
    if (rows_.size() > kMaxRows) throw std::invalid_argument("too many dictionary rows");
    for (const DicRow& row : rows_)
        // Such a row would insert text forever without consuming any.
        if (row.SourceText.empty() && !row.DialectText.empty())
            throw std::invalid_argument("dictionary row with empty source and non-empty dialect");
    index_ = std::make_unique<Index>(rows_);
}

Dictionary::~Dictionary() = default;

std::optional<std::size_t> Dictionary::FindFirstMatch(std::u16string_view rest) const {
    const std::uint32_t row = index_->Find(rest);
    if (row == kNoRow) return std::nullopt;
    return row;
}

}  // namespace sorivant
