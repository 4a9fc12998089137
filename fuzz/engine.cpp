// The indexed engine against the plain first-match scan: a small dictionary
// and a text cut from the input must convert exactly as the scan does: whole,
// block by block and range by range as a stream is, and in the slices a
// window runs it in, with a slice boundary placed inside the text.
//
// Input: one flags byte, then dictionary lines, a NUL, and the text. Without
// a NUL the dictionary bytes are the text too, so its sources occur in it.
// Flags bit 0: the text is UTF-16LE units rather than code page 932; bits 1-7:
// how many units into the text a slice ends, and the length of the ranges.
// Code page 932 text is also converted as its bytes, which must give the bytes
// of the decoded conversion, whole and range after range, stopping at the
// same bad byte.
//
// Where the analyser is built, the conversion that reads words goes through
// the same: the scan with the filter's answers put before each match, whole,
// line block by line block, and in slices.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/codecs/Cp932.h"
#include "core/dictionary/Dictionary.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/Cp932Conversion.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/Cp932Reference.h"
#include "tests/support/LinearReference.h"

#if SORIVANT_FUZZ_READS_WORDS
#include "analysis/WordFilter.h"
#endif

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

constexpr std::size_t kMaxRows = 64;

// Keeps the lines the loader accepts, so nearly every input makes a dictionary.
std::string UsableLines(std::string_view bytes) {
    std::string out;
    for (const std::string_view line : RowLines(bytes, kMaxRows)) out.append(line).append("\r\n");
    return out;
}

// Units one Run with no time budget converts: the engine's slice.
std::size_t SliceLength() {
    static const std::size_t length = [] {
        ConversionEngine probe(ParseDictionary("", "probe"), std::u16string(1 << 16, u'a'));
        probe.Run(std::chrono::steady_clock::duration::zero());
        return probe.Converted();
    }();
    return length;
}

std::optional<std::size_t> LinearFirstMatch(const std::vector<DicRow>& rows,
                                            std::u16string_view rest) {
    if (rest.empty() || !IsDoubleByteChar(rest[0])) return std::nullopt;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rest.substr(0, rows[i].SourceText.size()) == rows[i].SourceText) return i;
    return std::nullopt;
}

void CheckSliced(const DictionaryPtr& dic, const std::u16string& text,
                 const std::u16string& expected) {
    ConversionEngine engine(dic, text);
    FUZZ_CHECK(engine.InputLength() == text.size());
    std::size_t converted = engine.Converted();
    std::size_t written = engine.OutputLength();
    while (!engine.Run(std::chrono::steady_clock::duration::zero())) {
        FUZZ_CHECK(engine.Converted() > converted);
        FUZZ_CHECK(engine.Converted() + engine.SrcLen() == text.size());
        FUZZ_CHECK(engine.OutputLength() >= written);
        converted = engine.Converted();
        written = engine.OutputLength();
    }
    FUZZ_CHECK(engine.Done() && engine.SrcLen() == 0 && engine.Converted() == text.size());
    const std::size_t length = engine.OutputLength();
    const std::u16string result = engine.TakeResult();
    FUZZ_CHECK(result.size() == length);
    FUZZ_CHECK(result == expected);
}

// Converting block by block, each block cut just after a line end, as a
// stream is converted.
void CheckLineBlocks(const Dictionary& dic, std::u16string_view text,
                     const std::u16string& expected) {
    std::u16string out = u"x";
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(u"\r\n"), text.size() - 1) + 1;
        ConvertTextAppend(dic, text.substr(0, end), out);
        text.remove_prefix(end);
    }
    FUZZ_CHECK(out == u"x" + expected);
}

// Converting range after range, each from where the last one stopped, as a
// stream whose text has no line ends is cut.
void CheckRanges(const Dictionary& dic, std::u16string_view text, std::size_t step,
                 const std::u16string& expected) {
    std::u16string out = u"x";
    for (std::size_t pos = 0; pos < text.size();) {
        const std::u16string_view rest = text.substr(pos);
        const std::size_t until = std::min(step, rest.size());
        const std::size_t next = ConvertTextUntil(dic, rest, until, out);
        FUZZ_CHECK(next >= until && next <= rest.size());
        pos += next;
    }
    FUZZ_CHECK(out == u"x" + expected);
}

void CheckBytes(const Dictionary& dic, std::string_view bytes, std::size_t step) {
    const Cp932PrefixIndex& index = dic.Cp932Index();
    if (!index.Usable()) return;
    std::string expected;
    const Cp932Scan want = test::ConvertThroughText(dic, bytes, expected);
    std::string whole;
    const Cp932Scan got = ConvertCp932Until(index, bytes, bytes.size(), whole);
    FUZZ_CHECK(got.badByte == want.badByte && got.unmappable == want.unmappable);
    if (MixesCodes(bytes.substr(0, want.stopped)))
        FUZZ_CHECK(DecodeCp932(whole) == DecodeCp932(expected));
    else
        FUZZ_CHECK(whole == expected);
    std::string ranges;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::string_view rest = bytes.substr(pos);
        const Cp932Scan scan = ConvertCp932Until(index, rest, std::min(step, rest.size()), ranges);
        if (scan.badByte != Cp932Scan::kNone) {
            FUZZ_CHECK(pos + scan.badByte == want.badByte);
            break;
        }
        FUZZ_CHECK(scan.stopped > 0 && scan.stopped <= rest.size());
        pos += scan.stopped;
    }
    FUZZ_CHECK(ranges == whole);
}

#if SORIVANT_FUZZ_READS_WORDS
// The plain scan, asking filter before each match in file order.
std::u16string FilteredLinear(const std::vector<DicRow>& rows, std::u16string_view text,
                              CandidateFilter& filter) {
    filter.Start(text);
    return test::LinearConvertAsking(rows, text, [&](std::uint32_t row, std::size_t pos) {
        return filter.Allows(row, pos, rows[row].SourceText.size());
    });
}

void CheckReadingWords(const DictionaryPtr& dic, const std::u16string& text) {
    analysis::WordFilter reference(dic, nullptr);
    const std::u16string expected = FilteredLinear(dic->DicTable(), text, reference);
    analysis::WordFilter filter(dic, nullptr);
    FUZZ_CHECK(ConvertText(dic, text, &filter) == expected);
    {
        ConversionEngine engine(dic, text, std::make_unique<analysis::WordFilter>(dic, nullptr));
        while (!engine.Run(std::chrono::steady_clock::duration::zero())) {
        }
        FUZZ_CHECK(engine.TakeResult() == expected);
    }
    // Lines are read one by one, so a stream cut after line ends converts alike.
    std::u16string out;
    for (std::u16string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find_first_of(u"\r\n"), rest.size() - 1) + 1;
        ConvertTextAppend(*dic, rest.substr(0, end), out, &filter);
        rest.remove_prefix(end);
    }
    FUZZ_CHECK(out == expected);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view rest = Bytes(data + 1, size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string_view dicBytes = rest.substr(0, nul);
    const std::string_view textBytes = nul == std::string_view::npos ? rest : rest.substr(nul + 1);

    DictionaryPtr dic;
    try {
        dic = ParseDictionary(UsableLines(dicBytes), "fuzz.dic");
    } catch (const DictionaryError&) {
        return 0;
    }
    const std::vector<DicRow>& rows = dic->DicTable();
    const std::u16string text = flags & 1 ? Utf16Units(textBytes) : DecodeCp932(textBytes);

    const std::u16string expected = test::LinearConvert(rows, text);
    FUZZ_CHECK(ConvertText(dic, text) == expected);
    {
        ConversionEngine engine(dic, text);
        FUZZ_CHECK(engine.Run(std::chrono::hours(1)));
        FUZZ_CHECK(engine.TakeResult() == expected);
    }
    CheckLineBlocks(*dic, text, expected);
    if (!(flags & 1)) CheckBytes(*dic, textBytes, 2 + (flags >> 1));
    CheckRanges(*dic, text, 1, expected);
    CheckRanges(*dic, text, 2 + (flags >> 1), expected);
    for (std::size_t pos = 0; pos < std::min<std::size_t>(text.size(), 256); ++pos) {
        const std::u16string_view at = std::u16string_view(text).substr(pos);
        FUZZ_CHECK(dic->FindFirstMatch(at) == LinearFirstMatch(rows, at));
    }

    // Filler that never matches (a single-byte character) puts a slice
    // boundary the chosen number of units into the text; the text twice over
    // crosses one more.
    const std::size_t slice = SliceLength();
    const std::size_t into = flags >> 1;
    if (slice > into && slice < (1 << 16)) {
        const std::u16string filler(slice - into, u'a');
        const std::u16string twice = text + text;
        CheckSliced(dic, filler + twice, filler + test::LinearConvert(rows, twice));
    } else {
        CheckSliced(dic, text, expected);
    }
#if SORIVANT_FUZZ_READS_WORDS
    CheckReadingWords(dic, text);
#endif
    return 0;
}
