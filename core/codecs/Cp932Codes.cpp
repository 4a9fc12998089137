#include "core/codecs/Cp932Codes.h"

#include <algorithm>
#include <bitset>
#include <utility>
#include <vector>

namespace sorivant::cp932 {
namespace {

using Other = std::pair<char16_t, std::uint16_t>;

// The codes that are not Windows' own for the character they read as, in
// (character, code) order: a few hundred.
struct OtherCodes {
    std::vector<Other> others;
    std::bitset<0x10000> several;  // the characters in others
    SharedCodeBits shared{};

    auto Of(char16_t c) const {
        return std::equal_range(others.begin(), others.end(), Other{c, 0},
                                [](const Other& a, const Other& b) { return a.first < b.first; });
    }
};

OtherCodes BuildOtherCodes() {
    const std::uint16_t* windows = EncodeTable();
    OtherCodes table;
    auto note = [&](char16_t c, std::uint16_t code) {
        if (c != 0 && windows[c] != code) table.others.emplace_back(c, code);
    };
    for (int b = 1; b < 256; ++b) note(kSingle[b], static_cast<std::uint16_t>(b));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
        const int row = LeadIndex(static_cast<unsigned char>(lead)) * kTrailCount;
        for (int t = 0; t < kTrailCount; ++t)
            note(kDouble[row + t], static_cast<std::uint16_t>(lead << 8 | (0x40 + t)));
    }
    std::sort(table.others.begin(), table.others.end());
    for (const auto& [c, code] : table.others) table.several[c] = true;
    for (int slot = 0; slot < kLeadCount * kTrailCount; ++slot)
        if (const char16_t c = kDouble[slot]; c != 0 && table.several[c])
            table.shared[static_cast<unsigned>(slot) >> 6] |= std::uint64_t{1} << (slot & 63);
    return table;
}

const OtherCodes& Others() {
    static const OtherCodes table = BuildOtherCodes();
    return table;
}

}  // namespace

CodesOfChar CodesOf(char16_t c) {
    CodesOfChar result;
    const std::uint16_t windows = EncodeTable()[c];
    if (windows == kUnmapped) return result;
    result.codes[result.count++] = windows;
    if (!HasSeveralCodes(c)) return result;
    const auto [from, to] = Others().Of(c);
    for (auto it = from; it != to && result.count < CodesOfChar::kMost; ++it)
        result.codes[result.count++] = it->second;
    return result;
}

bool HasSeveralCodes(char16_t c) { return Others().several[c]; }

const std::bitset<0x10000>& CharsWithSeveralCodes() { return Others().several; }

const SharedCodeBits& SharedCodes() { return Others().shared; }

}  // namespace sorivant::cp932
