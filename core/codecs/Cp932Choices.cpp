#include "core/codecs/Cp932Choices.h"

#include <algorithm>

#include "core/codecs/Cp932Tables.h"

namespace sorivant {
namespace {

constexpr std::size_t kUnits = 0x10000;

// Characters that more than one double-byte code decodes to.
std::bitset<kUnits> BuildDuplicated() {
    std::bitset<kUnits> seen, twice;
    for (int i = 0; i < cp932::kLeadCount * cp932::kTrailCount; ++i) {
        const char16_t c = cp932::kDouble[i];
        if (c == 0) continue;
        if (seen[c]) twice[c] = true;
        seen[c] = true;
    }
    return twice;
}

const std::bitset<kUnits>& Duplicated() {
    static const std::bitset<kUnits> set = BuildDuplicated();
    return set;
}

// Only these rows hold a character that has another code: JIS row 2, NEC
// row 13, the NEC-selected IBM rows and the IBM rows.
constexpr bool MayHoldDuplicate(unsigned char lead) {
    return lead == 0x81 || lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA;
}

}  // namespace

const std::uint16_t* Cp932Choices::Codes() const {
    return codes_ ? codes_.get() : cp932::EncodeTable();
}

void Cp932Choices::Learn(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::bitset<kUnits>& duplicated = Duplicated();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (!cp932::IsLeadByte(b) || i + 1 == n) {
            ++i;
            continue;
        }
        const unsigned char t = p[i + 1];
        if (!cp932::IsTrailByte(t)) {
            ++i;  // the decoder reads the next byte on its own too
            continue;
        }
        i += 2;
        if (!MayHoldDuplicate(b)) continue;
        const char16_t c = cp932::kDouble[cp932::LeadIndex(b) * cp932::kTrailCount + (t - 0x40)];
        if (c == 0 || !duplicated[c] || decided_[c]) continue;
        decided_[c] = true;
        const auto code = static_cast<std::uint16_t>(b << 8 | t);
        if (Codes()[c] == code) continue;
        // Copied when shared, so a copy handed to another thread never
        // changes under it.
        if (!codes_ || codes_.use_count() > 1) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
            auto own = std::make_shared_for_overwrite<std::uint16_t[]>(kUnits);
#else  // libc++ 13 (WebAssembly) lacks it
            std::shared_ptr<std::uint16_t[]> own(new std::uint16_t[kUnits]);
#endif
            std::copy_n(Codes(), kUnits, own.get());
            codes_ = std::move(own);
        }
        codes_[c] = code;
    }
}

}  // namespace sorivant
