// The dictionary parser on arbitrary bytes: it either names a line of the
// file in a DictionaryError or yields rows in the file's format, and for code
// page 932 files they are exactly the rows a plain reading of the format
// gives. The encoding detection it relies on is checked alongside.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Cp932.h"
#include "core/DeadRows.h"
#include "core/Dictionary.h"
#include "core/TextEncoding.h"
#include "core/Utf8.h"
#include "fuzz/FuzzSupport.h"

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

const std::string kFileName = "fuzz.dic";

// CR LF, LF and a lone CR each end a line; a final line end adds no line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

struct Expected {
    std::vector<DicRow> rows;
    std::vector<std::size_t> undecodable;
    std::size_t failingLine = 0;  // 0: the file loads
};

// The format read line by line, code page 932.
Expected ReadCp932(const std::vector<std::string_view>& lines) {
    Expected e;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        if (n > Dictionary::kMaxRows) {
            e.failingLine = n;
            return e;
        }
        DecodeProblems problems;
        const std::u16string line = DecodeCp932(lines[n - 1], &problems);
        if (!problems.empty()) e.undecodable.push_back(n);
        const std::size_t comma = line.find(u',');
        if (comma == std::u16string::npos || (comma == 0 && line.size() > 1)) {
            e.failingLine = n;
            return e;
        }
        e.rows.push_back(
            {line.substr(0, comma), line.substr(comma + 1, Dictionary::kMaxDialectLength)});
    }
    return e;
}

void CheckDetection(std::string_view bytes, TextEncoding encoding) {
    const std::size_t bom = BomLength(encoding);
    FUZZ_CHECK(bom <= bytes.size());
    DecodeProblems problems;
    const std::u16string text = DecodeText(bytes, encoding, &problems);
    FUZZ_CHECK(std::is_sorted(problems.offsets.begin(), problems.offsets.end()));
    for (std::size_t at : problems.offsets) FUZZ_CHECK(at >= bom && at < bytes.size());

    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (ascii) FUZZ_CHECK(encoding == TextEncoding::Cp932);
    if (encoding == TextEncoding::Utf8) FUZZ_CHECK(DecodeUtf8(bytes).has_value());

    std::size_t unmappable = 0;
    const std::string again = EncodeText(text, encoding, &unmappable);
    if (encoding == TextEncoding::Cp932) {
        // Several byte pairs can stand for one character; the text is what stays.
        if (problems.empty()) {
            FUZZ_CHECK(unmappable == 0);
            FUZZ_CHECK(DecodeText(again, encoding) == text);
        }
    } else if (problems.empty() && unmappable == 0) {
        // The Unicode encodings have one form per character.
        FUZZ_CHECK(again == bytes);
    }
    if (bom > 0) FUZZ_CHECK(DetectEncoding(again) == encoding);
}

void CheckRows(const Dictionary& dic, std::size_t lineCount) {
    FUZZ_CHECK(dic.DicCount() <= Dictionary::kMaxRows);
    FUZZ_CHECK(dic.DicCount() <= lineCount);
    for (const DicRow& row : dic.DicTable()) {
        FUZZ_CHECK(row.DialectText.size() <= Dictionary::kMaxDialectLength);
        FUZZ_CHECK(!row.SourceText.empty() || row.DialectText.empty());
    }
    const std::vector<std::size_t>& bad = dic.UndecodableLines();
    FUZZ_CHECK(std::is_sorted(bad.begin(), bad.end()));
    FUZZ_CHECK(std::adjacent_find(bad.begin(), bad.end()) == bad.end());
    for (std::size_t line : bad) FUZZ_CHECK(line >= 1 && line <= lineCount);
    for (const DeadRow& dead : FindDeadRows(dic)) {
        FUZZ_CHECK(dead.line >= 1 && dead.line <= dic.DicCount());
        FUZZ_CHECK(dead.byLine < dead.line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Bytes(data, size);
    const TextEncoding encoding = DetectEncoding(bytes);
    CheckDetection(bytes, encoding);

    const std::vector<std::string_view> lines = SplitLines(bytes);
    DictionaryPtr dic;
    std::optional<std::size_t> failingLine;
    try {
        dic = ParseDictionary(bytes, kFileName);
    } catch (const DictionaryError& e) {
        FUZZ_CHECK(e.file() == kFileName);
        FUZZ_CHECK(e.line() <= lines.size());
        failingLine = e.line();
    }
    if (dic) CheckRows(*dic, lines.size());

    if (encoding == TextEncoding::Cp932) {
        const Expected expected = ReadCp932(lines);
        FUZZ_CHECK(failingLine.value_or(0) == expected.failingLine);
        if (dic) {
            FUZZ_CHECK(dic->DicCount() == lines.size());
            const std::vector<DicRow>& rows = dic->DicTable();
            FUZZ_CHECK(std::equal(rows.begin(), rows.end(), expected.rows.begin(),
                                  expected.rows.end(), [](const DicRow& a, const DicRow& b) {
                                      return a.SourceText == b.SourceText &&
                                             a.DialectText == b.DialectText;
                                  }));
            FUZZ_CHECK(dic->UndecodableLines() == expected.undecodable);
        }
    }
    return 0;
}
