#include "core/dictionary/Cp932PrefixIndex.h"

#include <algorithm>
#include <bitset>

#include "core/codecs/Cp932.h"
#include "core/codecs/Cp932Codes.h"
#include "core/codecs/Utf16.h"
#include "core/dictionary/Dictionary.h"
#include "core/dictionary/FlatImage.h"

namespace sorivant {
namespace {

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
    static_assert(Dictionary::kMaxRows < kNoTerm, "row numbers must fit a node");
    Dictionary::CheckRowCount(rows.size(), "");
    // A row with an empty source is the first to match everywhere it is not
    // beaten, and only copies: the rows after it never win.
    const std::size_t used = static_cast<std::size_t>(
        std::find_if(rows.begin(), rows.end(),
                     [](const DicRow& row) { return row.SourceText.empty(); }) -
        rows.begin());
    dialectPlaces_.reserve(used);
    for (std::size_t r = 0; r < used; ++r) {
        const std::size_t start = dialect_.size();
        std::size_t lost = 0;
        EncodeCp932Append(rows[r].DialectText, dialect_, &lost);
        // A file's dialect texts are a few dozen bytes; rows built in memory
        // with longer ones are converted through the decoded text.
        const std::size_t length = dialect_.size() - start;
        if (length > UINT16_MAX || lost > UINT16_MAX) usable_ = false;
        dialectPlaces_.push_back(
            {static_cast<std::uint32_t>(start),
             static_cast<std::uint16_t>(std::min<std::size_t>(length, UINT16_MAX)),
             static_cast<std::uint16_t>(std::min<std::size_t>(lost, UINT16_MAX))});
    }
    Build(rows, used);
    hasSingles_ = filter_.HasSingles();
    nodeView_ = nodes_;
    dialectView_ = dialect_;
    dialectPlaceView_ = dialectPlaces_;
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
    // The trie is keyed by the code Windows writes for each character; a
    // walk reads every code of a character as that one.
    const std::uint16_t* windows = cp932::EncodeTable();
    const std::bitset<0x10000>& several = cp932::CharsWithSeveralCodes();
    std::vector<std::u16string> keys;
    std::vector<std::uint32_t> order;
    keys.reserve(usedRows);
    order.reserve(usedRows);
    for (std::uint32_t r = 0; r < usedRows; ++r) {
        const std::u16string& src = rows[r].SourceText;
        if (!Matchable(src, windows)) continue;
        SetFilters(src, several);
        if (DependsOnInput(rows[r].DialectText, several)) usable_ = false;
        std::u16string key(src.size(), u'\0');
        std::transform(src.begin(), src.end(), key.begin(),
                       [&](char16_t c) { return static_cast<char16_t>(windows[c]); });
        keys.push_back(std::move(key));
        order.push_back(r);
    }
    // One node per distinct prefix: sorted, each key adds the codes it does
    // not share with the one before it.
    std::vector<std::u16string_view> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    std::size_t count = 0;
    std::u16string_view previous;
    for (const std::u16string_view key : sorted) {
        count += key.size() -
                 static_cast<std::size_t>(
                     std::mismatch(key.begin(), key.end(), previous.begin(), previous.end()).first -
                     key.begin());
        previous = key;
    }
    // At most a quarter full: a walk ends with a probe for a prefix no
    // source has, and that probe is then mostly one slot (measured faster
    // than a half or two thirds full, though the table is larger).
    std::size_t size = 16;
    shift_ = 60;
    while (size < 4 * count) size *= 2, --shift_;
    mask_ = size - 1;
    nodes_.assign(size, Node{});
    for (std::size_t k = 0; k < keys.size(); ++k) {
        std::uint32_t parent = kRoot;
        std::size_t before = SIZE_MAX;  // the node the next one goes on from
        std::uint64_t hash = 0;
        for (const char16_t code : keys[k]) {
            hash = Extend(hash, code);
            std::size_t at = static_cast<std::size_t>(hash >> shift_);
            while (nodes_[at].parent != kEmpty &&
                   (nodes_[at].parent != parent || nodes_[at].code != code))
                at = (at + 1) & mask_;
            if (before != SIZE_MAX) nodes_[before].term |= kGoesOn;
            nodes_[at].parent = parent;
            nodes_[at].code = code;
            parent = parent == kRoot ? kAfterFirst | code : static_cast<std::uint32_t>(at);
            before = at;
        }
        Node& last = nodes_[before];
        last.term = static_cast<std::uint16_t>(
            (last.term & kGoesOn) | std::min<std::uint32_t>(last.term & kNoTerm, order[k]));
    }
}

inline std::uint32_t Cp932PrefixIndex::WindowsCode(const unsigned char* p, std::size_t i,
                                                   std::size_t n) const {
    const unsigned char b = p[i];
    if (!cp932::IsLeadByte(b)) return b;
    if (i + 1 >= n) return kNotText;
    const unsigned char t = p[i + 1];
    // Only these rows hold codes Windows does not write.
    if (b != 0x87 && b < 0xED) return std::uint32_t{b} << 8 | t;
    if (!cp932::IsTrailByte(t)) return kNotText;
    const char16_t c = cp932::kDouble[cp932::LeadIndex(b) * cp932::kTrailCount + (t - 0x40)];
    return c == 0 ? kNotText : windows_[c];
}

Cp932PrefixIndex::Match Cp932PrefixIndex::Find(const unsigned char* p, std::size_t at,
                                               std::size_t n) const {
    const Node* const nodes = nodeView_.data();
    std::uint32_t parent = kRoot;
    std::uint64_t hash = 0;
    // kNoTerm is above every row, so a node where no source ends never wins;
    // the choices below compile to conditional moves, not branches.
    std::uint32_t bestRow = kNoTerm;
    std::size_t bestEnd = 0;
    // Without sources of one character, a walk looks for none: it starts at
    // the second character, whose node is known by the first's code.
    bool first = hasSingles_;
    if (!first) {
        const std::uint32_t code = WindowsCode(p, at, n);
        if (code == kNotText) return {};
        hash = Extend(hash, code);
        parent = kAfterFirst | code;
    }
    for (std::size_t i = first ? at : at + 2; i < n;) {
        const std::uint32_t code = WindowsCode(p, i, n);
        if (code == kNotText) break;
        const std::size_t length = cp932::IsLeadByte(p[i]) ? 2 : 1;
        hash = Extend(hash, code);
        std::size_t slot = static_cast<std::size_t>(hash >> shift_);
        while (nodes[slot].parent != parent || nodes[slot].code != code) {
            if (nodes[slot].parent == kEmpty) goto done;
            slot = (slot + 1) & mask_;
        }
        i += length;
        const std::uint32_t term = nodes[slot].term & kNoTerm;
        const bool better = term < bestRow;
        bestRow = better ? term : bestRow;
        bestEnd = better ? i : bestEnd;
        if ((nodes[slot].term & kGoesOn) == 0) break;
        parent = first ? kAfterFirst | code : static_cast<std::uint32_t>(slot);
        first = false;
    }
done:
    if (bestRow == kNoTerm) return {};
    return {bestRow, bestEnd - at};
}

}  // namespace sorivant

namespace sorivant {

void Cp932PrefixIndex::Save(ImageWriter& image) const {
    filter_.Save(image);
    image.Array(nodeView_);
    image.Array(dialectView_);
    image.Array(dialectPlaceView_);
    image.Value<std::uint8_t>(usable_ ? 1 : 0);
}

Cp932PrefixIndex::Cp932PrefixIndex(ImageReader& image, std::size_t rows)
    : windows_(cp932::EncodeTable()) {
    filter_.Load(image);
    hasSingles_ = filter_.HasSingles();
    nodeView_ = image.View<Node>(std::size_t{1} << 26);
    const std::size_t size = nodeView_.size();
    if (size < 16 || (size & (size - 1)) != 0) throw BadImage{};
    mask_ = size - 1;
    shift_ = 64;
    for (std::size_t s = size; s > 1; s >>= 1) --shift_;
    const std::span<const char> dialect = image.View<char>(std::size_t{1} << 26);
    dialectView_ = std::string_view(dialect.data(), dialect.size());
    dialectPlaceView_ = image.View<DialectPlace>(rows);
    const auto usable = image.Value<std::uint8_t>();
    if (usable > 1) throw BadImage{};
    usable_ = usable == 1;

    const std::size_t used = dialectPlaceView_.size();
    for (const DialectPlace& place : dialectPlaceView_)
        if (place.start > dialectView_.size() || place.length > dialectView_.size() - place.start)
            throw BadImage{};
    // A walk only compares parents and codes, and moves on a character at
    // each node: every term must name a row with its dialect bytes, and a
    // free slot must end every probe.
    // One past each node's row (kNoTerm wraps to 0), the largest of them:
    // plain arithmetic the compiler does for several nodes at once.
    std::uint32_t worstTerm = 0;
    for (const Node& node : nodeView_)
        worstTerm = std::max(worstTerm, ((node.term & kNoTerm) + 1u) & kNoTerm);
    if (worstTerm > used || std::none_of(nodeView_.begin(), nodeView_.end(),
                                         [](const Node& node) { return node.parent == kEmpty; }))
        throw BadImage{};
}

}  // namespace sorivant
