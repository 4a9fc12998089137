// The loading half of Dictionary.h (ParseDictionary, LoadDictionaryFile,
// LoadDictionary): reads the comma-separated dictionary file into rows, all or
// nothing. Dictionary.cpp holds the rows and their lookup.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "core/codecs/Cp932.h"
#include "core/codecs/TextEncoding.h"
#include "core/codecs/Utf16.h"
#include "core/dictionary/Dictionary.h"
#include "core/platform/DisplayPath.h"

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

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

std::string ReadFileBytes(const std::filesystem::path& path, const std::string& name) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw DictionaryError(DictionaryError::Why::CannotOpen, name, 0, EISDIR);
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(path));
    if (!file) throw DictionaryError(DictionaryError::Why::CannotOpen, name, 0, errno);
    // A file that says it is too large is refused unread; one that does not
    // say (a device, a pipe) is read no further than the limit.
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) > Dictionary::kMaxFileBytes && !ec)
        throw DictionaryError(DictionaryError::Why::TooLarge, name);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, got);
        if (bytes.size() > Dictionary::kMaxFileBytes)
            throw DictionaryError(DictionaryError::Why::TooLarge, name);
        if (got == sizeof buffer) continue;
        if (std::ferror(file.get()))
            throw DictionaryError(DictionaryError::Why::CannotRead, name, 0, errno ? errno : EIO);
        break;
    }
    return bytes;
}

}  // namespace

DictionaryPtr ParseDictionary(std::string_view bytes, const std::string& fileName) {
    LoadReport report;
    report.file = fileName;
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

DictionaryPtr LoadDictionaryFile(const std::filesystem::path& path) {
    const std::string name = DisplayPath(path);
    return ParseDictionary(ReadFileBytes(path, name), name);
}

DictionaryPtr LoadDictionary(const std::filesystem::path& folder, std::u16string_view DicFileName) {
    if (DicFileName.empty()) throw DictionaryError(DictionaryError::Why::NoName, "");
    std::filesystem::path name;
    try {
        name = std::filesystem::path(DicFileName);
    } catch (const std::exception&) {
        throw DictionaryError(DictionaryError::Why::NameNotText, "");
    }
    if (DicFileName.find_first_of(u"/\\") != std::u16string_view::npos)
        throw DictionaryError(DictionaryError::Why::NameHasFolder, DisplayPath(name));
    return LoadDictionaryFile(folder / name);
}

}  // namespace sorivant
