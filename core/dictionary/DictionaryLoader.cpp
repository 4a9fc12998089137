// The loading half of Dictionary.h (ParseDictionary): reads the bytes of a
// comma-separated dictionary file into rows, all or nothing. Dictionary.cpp holds the rows and
// their lookup.
#include <memory>

#include "core/codecs/Cp932.h"
#include "core/codecs/TextEncoding.h"
#include "core/codecs/Utf16.h"
#include "core/dictionary/Dictionary.h"
#include "core/reasons/EncodingWords.h"

namespace sorivant {
namespace {

// One line of the file, decoded, with where its first undecodable byte was
// (1-based in the file, 0 when there was none).
struct DecodedLine {
    std::u16string text;
    std::size_t firstBadByte = 0;
    std::size_t bytes = 0;  // in the file, without the line end
};

// Calls onLine(start, end) for each line of s; CR LF, LF and a lone CR end a
// line, a final line end adds no line, and an empty input has none.
template <typename Char, typename F>
void ForEachLine(std::basic_string_view<Char> s, F onLine) {
    const auto isLineEnd = [](Char c) { return c == Char('\n') || c == Char('\r'); };
    std::size_t start = 0;
    const std::size_t n = s.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && !isLineEnd(s[end])) ++end;
        onLine(start, end);
        if (end < n && s[end] == Char('\r') && end + 1 < n && s[end + 1] == Char('\n')) ++end;
        start = end + 1;
    }
}

// In code page 932 and UTF-8 neither CR nor LF is ever part of a multi-byte
// character, so the bytes are cut into lines first and each line decoded on
// its own; a damaged character cannot spill into the next line.
template <typename F>
void ForEachDecodedLine(std::string_view bytes, TextEncoding encoding, F onLine) {
    const std::size_t bom = BomLength(encoding);
    if (encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom) {
        DecodeProblems problems;
        const std::u16string decoded = DecodeText(bytes, encoding, &problems);
        const std::u16string_view text = decoded;
        // Only a lone last byte is undecodable in UTF-16, so it is in the last line.
        std::size_t lines = 0;
        ForEachLine(text, [&](std::size_t, std::size_t) { ++lines; });
        std::size_t line = 0;
        ForEachLine(text, [&](std::size_t start, std::size_t end) {
            DecodedLine decoded{std::u16string(text.substr(start, end - start)), 0,
                                2 * (end - start)};
            if (++line == lines && !problems.empty())
                decoded.firstBadByte = problems.offsets[0] + 1;
            onLine(std::move(decoded));
        });
        return;
    }
    const std::string_view body = bytes.substr(bom);
    const TextEncoding plain = encoding == TextEncoding::Cp932 ? encoding : TextEncoding::Utf8;
    ForEachLine(body, [&](std::size_t start, std::size_t end) {
        DecodeProblems problems;
        DecodedLine decoded{DecodeText(body.substr(start, end - start), plain, &problems), 0,
                            end - start};
        if (!problems.empty()) decoded.firstBadByte = bom + start + problems.offsets[0] + 1;
        onLine(std::move(decoded));
    });
}

// The first kMaxDialectLength units of the dialect part; a character made of
// two units is never cut in half.
std::u16string CutDialect(std::u16string_view dialect) {
    std::size_t keep = std::min(dialect.size(), Dictionary::kMaxDialectLength);
    if (keep < dialect.size() && keep > 0 && IsHighSurrogate(dialect[keep - 1])) --keep;
    return std::u16string(dialect.substr(0, keep));
}

}  // namespace

DictionaryPtr ParseDictionary(std::string_view bytes, const std::string& fileName) {
    LoadReport report;
    report.file = fileName;
    if (const auto unread = FindUnreadEncoding(bytes))
        throw DictionaryError(fileName, 0, UnreadEncodingWords(unread->name) + "。");
    report.encoding = DetectEncoding(bytes);
    std::vector<DicRow> rows;
    std::size_t line = 0;
    ForEachDecodedLine(bytes, report.encoding, [&](DecodedLine decoded) {
        ++line;
        const std::u16string& text = decoded.text;
        if (text.empty()) throw DictionaryError(DictionaryError::Why::EmptyLine, fileName, line);
        Dictionary::CheckRowCount(line, fileName);
        if (decoded.bytes > Dictionary::kMaxLineBytes)
            throw DictionaryError(DictionaryError::Why::LineTooLong, fileName, line);
        if (decoded.firstBadByte != 0) report.damaged.push_back({line, decoded.firstBadByte});
        const std::size_t p = text.find(u',');
        if (p == std::u16string::npos)
            throw DictionaryError(DictionaryError::Why::NoComma, fileName, line);
        const std::u16string_view dialect = std::u16string_view(text).substr(p + 1);
        if (dialect.size() > Dictionary::kMaxDialectLength) report.cutLines.push_back(line);
        rows.push_back({text.substr(0, p), CutDialect(dialect)});
        Dictionary::CheckRow(rows.back(), line, fileName);
    });
    return std::make_shared<const Dictionary>(std::move(rows), std::move(report));
}

}  // namespace sorivant
