// The first-match index for code page 932 bytes: a Shift_JIS text written
// back as Shift_JIS is scanned as it lies, never decoded. It answers what
// PrefixIndex answers for the decoded text, at the same places, with the
// same row: a character's every code leads to the same rows, so bytes that
// are left alone can be copied as they came.
//
// A position is tested with a StartFilter keyed by the raw codes of its
// first one, two and three characters (every code of each character set), and
// only then looked up in a trie over the sources' characters, each keyed by
// the code Windows writes for it, so that a step reads the input's code and
// looks it up at once. A node's slot in an open-addressing table is found
// from a hash of the codes leading to it, which the text alone gives: the
// probes of a walk do not wait for one another, only their checks do.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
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

class Cp932PrefixIndex {
  public:
    static constexpr std::uint32_t kNoRow = UINT32_MAX;

    explicit Cp932PrefixIndex(const std::vector<DicRow>& rows);
    // The index as Save wrote it, for a dictionary of rows rows; throws
    // BadImage for one whose records could lead a walk astray.
    Cp932PrefixIndex(ImageReader& image, std::size_t rows);
    void Save(ImageWriter& image) const;

    // False when a row that can match writes a character whose code depends
    // on the input (one with several codes, written as the input chose) or a
    // lone surrogate (which may pair with the text beside it): such a
    // dictionary is converted through the decoded text.
    bool Usable() const { return usable_; }

    // The first row in file order whose source reads as a prefix of the
    // bytes p[at, n), with its length in bytes; row kNoRow when none does.
    // p[at] starts a double-byte character. Reading stops at the first bytes
    // that are not code page 932 text.
    struct Match {
        std::uint32_t row = kNoRow;
        std::size_t bytes = 0;
    };
    Match Find(const unsigned char* p, std::size_t at, std::size_t n) const;

    // False when no row can match at p[at], the lead byte of a double-byte
    // character; the codes of the next two characters are 0 past the end. A
    // false "maybe" costs only a lookup.
    bool MayMatchAt(std::uint32_t code0, std::uint32_t code1, std::uint32_t code2) const {
        return filter_.MayMatch(code0, code1, code2);
    }
    // The same, one test fewer, for an index where no source is one
    // character long (!HasSingles()): as most dictionaries are.
    bool HasSingles() const { return hasSingles_; }
    bool MayMatchLongerAt(std::uint32_t code0, std::uint32_t code1, std::uint32_t code2) const {
        return filter_.MayMatchLonger(code0, code1, code2);
    }

    // The row's dialect text in code page 932 ("?" for what it cannot hold),
    // and how many characters became "?".
    std::string_view DialectBytes(std::uint32_t row) const {
        const DialectPlace& place = dialectPlaceView_[row];
        // Every place lies inside the bytes: built so, or checked on load.
        return std::string_view(dialectView_.data() + place.start, place.length);
    }
    std::size_t DialectUnmappable(std::uint32_t row) const {
        return dialectPlaceView_[row].unmappable;
    }

  private:
    // A node: the slot of its parent (kRoot for a first character,
    // kAfterFirst with the first one's code for a second, kEmpty for a free
    // slot), the code leading to it, and the smallest row whose
    // source ends there (kNoTerm for none) with kGoesOn set when a longer
    // source goes on from it, so that a walk ends at a leaf without a probe.
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    static constexpr std::uint32_t kRoot = UINT32_MAX - 1;
    // A walk over a dictionary without one-character sources starts at the
    // second character, whose node the text alone names.
    static constexpr std::uint32_t kAfterFirst = 0x80000000;
    static constexpr std::uint16_t kNoTerm = 0x7FFF;
    static constexpr std::uint16_t kGoesOn = 0x8000;
    struct Node {
        std::uint32_t parent = kEmpty;
        std::uint16_t code = 0;
        std::uint16_t term = kNoTerm;
    };
    // The hash of a prefix, given the hash of the prefix before it (0 for
    // none): its top bits choose where the node's probe starts.
    static std::uint64_t Extend(std::uint64_t hash, std::uint32_t code) {
        return (hash ^ code) * 0x9E3779B97F4A7C15ull;
    }

    // The code Windows writes for the character at p[i] (a byte, or lead
    // << 8 | trail), or kNotText for bytes that are not text, which no
    // source holds.
    static constexpr std::uint32_t kNotText = UINT32_MAX;
    std::uint32_t WindowsCode(const unsigned char* p, std::size_t i, std::size_t n) const;

    void Build(const std::vector<DicRow>& rows, std::size_t usedRows);
    void SetFilters(std::u16string_view source, const std::bitset<0x10000>& several);

    // The first three characters hashed to 2^18 bits rather than 2^16: a
    // dictionary's two thousand or so of them made one place in forty of an
    // everyday text a false "maybe", each costing a walk.
    BasicStartFilter<16, 18> filter_;
    const std::uint16_t* windows_;  // the code Windows writes for each character
    std::vector<Node> nodes_;
    // Where a row's dialect bytes are, and how many of its characters the
    // code page cannot hold: one record, read at once with a match.
    struct DialectPlace {
        std::uint32_t start = 0;
        std::uint16_t length = 0;
        std::uint16_t unmappable = 0;
    };
    std::string dialect_;
    std::vector<DialectPlace> dialectPlaces_;
    // The arrays above as built, or read from an image; lookups read these.
    std::span<const Node> nodeView_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::string_view dialectView_;
    std::span<const DialectPlace> dialectPlaceView_;
    bool usable_ = true;
    bool hasSingles_ = false;
};

}  // namespace sorivant
