// Dictionaries at the edge of the format: near 10000 rows, with sources up to
// and past the longest line a file may hold. The load takes exactly the
// files the format allows and names the first line past a limit; a loaded
// dictionary converts as the plain row-by-row scan does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/codecs/Cp932.h"
#include "core/dictionary/Dictionary.h"
#include "core/engine/ConversionEngine.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/LinearReference.h"

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

// The plain scan of the row-by-row rule (test::LinearConvert), looking only
// at the rows that can equal the text at a position: those whose source
// starts with its character, and those with an empty source, in file order.
std::u16string PlainConvert(const std::vector<DicRow>& rows, std::u16string_view text) {
    std::vector<std::vector<std::size_t>> byFirst(65536);
    std::vector<std::size_t> empty;
    for (std::size_t i = 0; i < rows.size(); ++i)
        (rows[i].SourceText.empty() ? empty : byFirst[rows[i].SourceText[0]]).push_back(i);
    std::u16string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char16_t c = text[pos];
        std::vector<std::size_t> candidates = byFirst[c];
        candidates.insert(candidates.end(), empty.begin(), empty.end());
        std::sort(candidates.begin(), candidates.end());
        const DicRow* found = nullptr;
        if (IsDoubleByteChar(c))
            for (std::size_t i : candidates)
                if (text.substr(pos, rows[i].SourceText.size()) == rows[i].SourceText) {
                    found = &rows[i];
                    break;
                }
        if (found && !found->DialectText.empty()) {
            out += found->DialectText;
            pos += found->SourceText.size();
        } else {
            out += c;
            ++pos;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::size_t rows = data[0] < 0x80 ? Dictionary::kMaxRows - 6 + data[0] % 13
                                            : 1 + data[0] % 64;  // small ones too
    const std::size_t longRow = (data[1] | data[2] << 8) % rows;
    const std::size_t longUnits = data[3] * 12;  // up to 3060 double-byte characters
    std::vector<std::string> lines;
    for (const std::string_view line : RowLines(Bytes(data + 4, size - 4), 64))
        lines.emplace_back(line);
    if (lines.empty()) lines.push_back("\x82\xA0,x");  // あ,x

    // The long row: a source of repeated あい..., so that it can match the text.
    std::string longSource;
    for (std::size_t i = 0; i < longUnits; ++i) longSource += i % 2 ? "\x82\xA2" : "\x82\xA0";
    std::string file;
    std::size_t failing = 0;
    bool tooLong = false;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string line =
            i == longRow && longUnits > 0 ? longSource + ",long" : lines[i % lines.size()];
        if (failing == 0 && i + 1 > Dictionary::kMaxRows) failing = i + 1;
        if (failing == 0 && line.size() > Dictionary::kMaxLineBytes) {
            failing = i + 1;
            tooLong = true;
        }
        file += line + "\r\n";
    }

    DictionaryPtr dic;
    try {
        dic = ParseDictionary(file, "size.dic");
    } catch (const DictionaryError& e) {
        FUZZ_CHECK(failing != 0);
        FUZZ_CHECK(e.line() == failing);
        FUZZ_CHECK(e.why() == (tooLong ? DictionaryError::Why::LineTooLong
                                       : DictionaryError::Why::TooManyRows));
        return 0;
    }
    FUZZ_CHECK(failing == 0);
    FUZZ_CHECK(dic->DicCount() == rows);

    // A text of the rows' own sources and the long source, cut short too.
    std::u16string text;
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 8); ++i)
        text += DecodeCp932(lines[i].substr(0, lines[i].find(','))) + u"。";
    const std::u16string longText = DecodeCp932(longSource);
    text += longText + u"、" + longText.substr(0, longText.size() / 2);
    FUZZ_CHECK(ConvertText(dic, text) == PlainConvert(dic->DicTable(), text));
    if (rows < 100)
        FUZZ_CHECK(PlainConvert(dic->DicTable(), text) ==
                   test::LinearConvert(dic->DicTable(), text));
    return 0;
}
