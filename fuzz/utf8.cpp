// The UTF-8 codec against a separate reading of the well-formed byte
// sequences (lead byte ranges with the allowed second bytes), so overlong
// forms, surrogates and code points past U+10FFFF are refused by a rule
// written differently from the decoder's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/codecs/Utf8.h"
#include "fuzz/FuzzSupport.h"

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

struct Form {
    std::size_t length;  // 0: not a lead byte
    unsigned char secondLow, secondHigh;
};

// Well-formed UTF-8: the lead byte fixes the length and the second byte's
// range; later bytes are 80..BF.
Form FormOf(unsigned char lead) {
    if (lead <= 0x7F) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

struct Reading {
    std::u32string codePoints;
    std::optional<std::size_t> firstBad;  // offset of the sequence that is not well-formed
};

Reading Read(std::string_view bytes) {
    Reading r;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (std::size_t i = 0; i < bytes.size();) {
        const Form f = FormOf(at(i));
        bool ok = f.length != 0 && i + f.length <= bytes.size();
        if (ok && f.length > 1) ok = at(i + 1) >= f.secondLow && at(i + 1) <= f.secondHigh;
        for (std::size_t k = 2; ok && k < f.length; ++k) ok = (at(i + k) & 0xC0) == 0x80;
        if (!ok) {
            r.firstBad = i;
            return r;
        }
        static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t cp = at(i) & kLeadMask[f.length];
        for (std::size_t k = 1; k < f.length; ++k) cp = cp << 6 | (at(i + k) & 0x3F);
        r.codePoints.push_back(cp);
        i += f.length;
    }
    return r;
}

std::u16string ToUtf16(std::u32string_view codePoints) {
    std::u16string out;
    for (char32_t cp : codePoints) {
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 | (cp - 0x10000) >> 10));
            out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
        }
    }
    return out;
}

void CheckDecode(std::string_view bytes) {
    const Reading expected = Read(bytes);
    std::size_t bad = SIZE_MAX;
    const std::optional<std::u16string> text = DecodeUtf8(bytes, &bad);
    FUZZ_CHECK(text.has_value() == !expected.firstBad.has_value());
    if (text) {
        FUZZ_CHECK(*text == ToUtf16(expected.codePoints));
        FUZZ_CHECK(EncodeUtf8(*text) == bytes);
    } else {
        FUZZ_CHECK(bad == *expected.firstBad);
    }
}

// Decoding a stream block by block, a character cut by a block's end carried
// to the next, succeeds or fails as decoding it whole, at the same byte.
void CheckBlocks(std::string_view bytes, std::size_t blockSize) {
    std::size_t wholeBad = SIZE_MAX;
    const std::optional<std::u16string> whole = DecodeUtf8(bytes, &wholeBad);
    std::u16string out = u"x";
    std::string pending;
    std::size_t offset = 0;  // of pending's first byte in the stream
    std::size_t bad = SIZE_MAX;
    std::size_t at = 0;
    for (; bytes.size() - at > blockSize; at += blockSize) {
        pending.append(bytes.substr(at, blockSize));
        const std::optional<std::size_t> used = DecodeUtf8WholeChars(pending, out, &bad, offset);
        if (!used) {
            FUZZ_CHECK(!whole && bad == wholeBad);
            return;
        }
        FUZZ_CHECK(*used <= pending.size() && pending.size() - *used < 4);
        pending.erase(0, *used);
        offset += *used;
    }
    pending.append(bytes.substr(at));
    const bool ok = DecodeUtf8Append(pending, out, &bad, offset);
    FUZZ_CHECK(ok == whole.has_value());
    if (ok)
        FUZZ_CHECK(out == u"x" + *whole);
    else
        FUZZ_CHECK(bad == wholeBad);
}

void CheckEncode(std::u16string_view units) {
    // Lone surrogates are the one thing UTF-8 cannot hold.
    std::u16string expected;
    std::size_t expectedBytes = 0;
    for (std::size_t i = 0; i < units.size();) {
        const std::size_t len = CharLength(units, i);
        const char16_t c = units[i];
        if (len == 2) {
            expected.append(units.substr(i, 2));
            expectedBytes += 4;
        } else {
            const char16_t kept = IsHighSurrogate(c) || IsLowSurrogate(c) ? u'\uFFFD' : c;
            expected.push_back(kept);
            expectedBytes += kept < 0x80 ? 1 : kept < 0x800 ? 2 : 3;
        }
        i += len;
    }
    const std::string bytes = EncodeUtf8(units);
    FUZZ_CHECK(bytes.size() == expectedBytes);
    std::string appended = "x";
    for (std::size_t i = 0; i < units.size();) {
        std::size_t end = std::min(i + 7, units.size());
        if (end < units.size() && IsLowSurrogate(units[end]) && IsHighSurrogate(units[end - 1]))
            ++end;
        EncodeUtf8Append(units.substr(i, end - i), appended);
        i = end;
    }
    FUZZ_CHECK(appended == "x" + bytes);
    FUZZ_CHECK(!Read(bytes).firstBad.has_value());
    const std::optional<std::u16string> back = DecodeUtf8(bytes);
    FUZZ_CHECK(back.has_value() && *back == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Bytes(data, size);
    CheckDecode(bytes);
    CheckBlocks(bytes, 1);
    if (!bytes.empty()) CheckBlocks(bytes, 2 + static_cast<unsigned char>(bytes[0]) % 64);
    CheckEncode(Utf16Units(bytes));
    return 0;
}
