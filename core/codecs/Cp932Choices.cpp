#include "core/codecs/Cp932Choices.h"

#include <algorithm>

#include "core/codecs/Cp932Codes.h"

namespace sorivant {

const std::uint16_t* Cp932Choices::Codes() const {
    return codes_ ? codes_.get() : cp932::EncodeTable();
}

void Cp932Choices::Learn(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const cp932::SharedCodeBits& shared = cp932::SharedCodes();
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
        const int slot = cp932::LeadIndex(b) * cp932::kTrailCount + (t - 0x40);
        if (cp932::IsSharedCode(shared, slot))
            Note(cp932::kDouble[slot], static_cast<std::uint16_t>(b << 8 | t));
    }
}

void Cp932Choices::Choose(char16_t c, std::uint16_t code) {
    // Copied when shared, so a copy handed to another thread never changes
    // under it.
    if (!codes_ || codes_.use_count() > 1) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
        auto own = std::make_shared_for_overwrite<std::uint16_t[]>(0x10000);
#else  // libc++ 13 (WebAssembly) lacks it
        std::shared_ptr<std::uint16_t[]> own(new std::uint16_t[0x10000]);
#endif
        std::copy_n(Codes(), 0x10000, own.get());
        codes_ = std::move(own);
    }
    codes_[c] = code;
}

}  // namespace sorivant
