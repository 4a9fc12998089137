// Text to code page 932 bytes, for any UTF-16 units including lone
// surrogates: the bytes always decode, and each unmappable character is one "?".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/codecs/Cp932.h"
#include "fuzz/FuzzSupport.h"

using namespace sorivant;
using namespace sorivant::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = Utf16Units(Bytes(data, size));
    std::size_t unmappable = 0;
    const std::string bytes = EncodeCp932(text, &unmappable);
    FUZZ_CHECK(EncodeCp932(text) == bytes);
    FUZZ_CHECK(bytes.size() <= 2 * text.size());

    // The whole is the characters encoded one by one: a surrogate pair is one
    // character, so one "?"; a character maps back to itself or is unmappable.
    std::string pieces;
    std::u16string expected;
    std::size_t missing = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = CharLength(text, i);
        const std::u16string_view ch(text.data() + i, len);
        std::size_t one = 0;
        const std::string piece = EncodeCp932(ch, &one);
        FUZZ_CHECK(one <= 1);
        if (one == 1) {
            FUZZ_CHECK(piece == "?");
            expected.push_back(u'?');
        } else {
            FUZZ_CHECK(len == 1);
            FUZZ_CHECK(piece.size() == (IsDoubleByteChar(ch[0]) ? 2u : 1u));
            expected.push_back(ch[0]);
        }
        FUZZ_CHECK(!IsDoubleByteChar(ch[0]) || piece.size() == 2);
        missing += one;
        pieces += piece;
        i += len;
    }
    FUZZ_CHECK(pieces == bytes);
    FUZZ_CHECK(missing == unmappable);

    // Appending the text in parts cut between characters gives the same bytes.
    std::string appended = "x";
    std::size_t counted = 0;
    const std::size_t part = text.empty() ? 1 : 1 + text[0] % 16;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = std::min(i + part, text.size());
        if (end < text.size() && IsLowSurrogate(text[end]) && IsHighSurrogate(text[end - 1])) ++end;
        EncodeCp932Append(std::u16string_view(text).substr(i, end - i), appended, &counted);
        i = end;
    }
    FUZZ_CHECK(appended == "x" + bytes);
    FUZZ_CHECK(counted == unmappable);

    // The bytes always decode, to the text with a "?" for each unmappable
    // character; a "?" byte is never the trail of a pair, so they can be counted.
    DecodeProblems problems;
    FUZZ_CHECK(DecodeCp932(bytes, &problems) == expected);
    FUZZ_CHECK(problems.empty());
    const auto marks = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '?'));
    const auto given = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'?'));
    FUZZ_CHECK(marks == given + unmappable);
    return 0;
}
