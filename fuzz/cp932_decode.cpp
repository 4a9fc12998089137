// Code page 932 bytes to text: bounds, problem offsets, and that whatever
// decodes cleanly survives a trip back to bytes and in again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/codecs/Cp932.h"
#include "fuzz/FuzzSupport.h"

using namespace sorivant;
using sorivant::fuzz::Bytes;

namespace {

// Decoding a stream block by block, a lead byte left at a block's end carried
// to the next, gives the text and the problems of decoding it whole.
void CheckBlocks(std::string_view bytes, std::size_t blockSize, const std::u16string& text,
                 const DecodeProblems& problems) {
    std::u16string out = u"x";
    DecodeProblems found;
    std::string pending;
    std::size_t offset = 0;  // of pending's first byte in the stream
    std::size_t at = 0;
    for (; bytes.size() - at > blockSize; at += blockSize) {
        pending.append(bytes.substr(at, blockSize));
        const std::size_t used = DecodeCp932WholeChars(pending, out, &found, offset);
        FUZZ_CHECK(used == pending.size() || used + 1 == pending.size());
        pending.erase(0, used);
        offset += used;
    }
    pending.append(bytes.substr(at));
    DecodeCp932Append(pending, out, &found, offset);
    FUZZ_CHECK(out == u"x" + text);
    FUZZ_CHECK(found.offsets == problems.offsets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Bytes(data, size);
    DecodeProblems problems;
    const std::u16string text = DecodeCp932(bytes, &problems);
    FUZZ_CHECK(DecodeCp932(bytes) == text);

    // One unit per byte at most; each problem sits inside the input, in order.
    FUZZ_CHECK(text.size() <= bytes.size());
    FUZZ_CHECK(std::is_sorted(problems.offsets.begin(), problems.offsets.end()));
    FUZZ_CHECK(std::adjacent_find(problems.offsets.begin(), problems.offsets.end()) ==
               problems.offsets.end());
    for (std::size_t at : problems.offsets) FUZZ_CHECK(at < bytes.size());
    const auto replaced =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), kReplacementChar));
    FUZZ_CHECK(replaced == problems.offsets.size());
    CheckBlocks(bytes, 1, text, problems);
    if (!bytes.empty())
        CheckBlocks(bytes, 2 + static_cast<unsigned char>(bytes[0]) % 64, text, problems);

    // Every character the bytes held maps back to bytes that decode to it, and
    // takes two bytes exactly when it is double-byte.
    std::u16string clean;
    for (char16_t c : text) {
        if (c == kReplacementChar) continue;
        clean.push_back(c);
        std::size_t unmappable = 1;
        const std::string one = EncodeCp932(std::u16string_view(&c, 1), &unmappable);
        FUZZ_CHECK(unmappable == 0);
        FUZZ_CHECK(one.size() == (IsDoubleByteChar(c) ? 2u : 1u));
        DecodeProblems again;
        FUZZ_CHECK(DecodeCp932(one, &again) == std::u16string(1, c));
        FUZZ_CHECK(again.empty());
    }

    // Decode, encode, decode is a fixed point for the clean characters, and the
    // bytes written for them are a fixed point of encode after decode.
    std::size_t unmappable = 1;
    const std::string encoded = EncodeCp932(clean, &unmappable);
    FUZZ_CHECK(unmappable == 0);
    DecodeProblems again;
    FUZZ_CHECK(DecodeCp932(encoded, &again) == clean);
    FUZZ_CHECK(again.empty());
    FUZZ_CHECK(EncodeCp932(DecodeCp932(encoded)) == encoded);
    if (problems.empty()) FUZZ_CHECK(encoded.size() == bytes.size());
    return 0;
}
