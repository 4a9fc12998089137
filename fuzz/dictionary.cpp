// The dictionary parser on arbitrary bytes, in whatever encoding it detects:
// it either names the first line that breaks the format in a DictionaryError,
// or yields exactly the rows, damaged lines and cut lines that a plain
// reading of the format gives. The detection itself is checked alongside,
// and so is the dictionary's compiled image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codecs/Cp932.h"
#include "core/codecs/TextEncoding.h"
#include "core/codecs/Utf8.h"
#include "core/dictionary/CompiledDictionary.h"
#include "core/dictionary/Dictionary.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/Cp932Conversion.h"
#include "core/engine/DeadRows.h"
#include "fuzz/FuzzSupport.h"

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

const std::string kFileName = "fuzz.dic";

struct Expected {
    std::vector<DicRow> rows;
    std::vector<DamagedLine> damaged;
    std::vector<std::size_t> cutLines;
    std::size_t lineCount = 0;
    std::size_t failingLine = 0;  // 0: the file loads
};

// The 1-based line of each of the sorted byte offsets, in a code page 932 or
// UTF-8 file: neither has a multi-byte character with a CR or LF byte in it.
std::vector<std::size_t> LinesAt(std::string_view bytes, const std::vector<std::size_t>& offsets) {
    std::vector<std::size_t> lines;
    std::size_t line = 1;
    std::size_t i = 0;
    for (std::size_t at : offsets) {
        for (; i < at; ++i)
            if (bytes[i] == '\n' ||
                (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
                ++line;
        lines.push_back(line);
    }
    return lines;
}

// The format read from the whole text decoded at once: lines, then the
// first comma, then at most kMaxDialectLength units of dialect text, never
// half a surrogate pair.
Expected ReadFormat(std::string_view bytes, TextEncoding encoding) {
    Expected e;
    DecodeProblems problems;
    const std::u16string text = DecodeText(bytes, encoding, &problems);
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.push_back(std::u16string_view(text).substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(std::u16string_view(text).substr(start));
    e.lineCount = lines.size();

    const bool utf16 = encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom;
    // Each line's length in the file's bytes: neither CR nor LF is ever part
    // of a longer character, so the bytes split where the text does.
    std::vector<std::size_t> lineBytes;
    if (utf16) {
        for (const std::u16string_view line : lines) lineBytes.push_back(2 * line.size());
    } else {
        const std::string_view body = bytes.substr(BomLength(encoding));
        std::size_t from = 0;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i] != '\r' && body[i] != '\n') continue;
            lineBytes.push_back(i - from);
            if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
            from = i + 1;
        }
        if (from < body.size()) lineBytes.push_back(body.size() - from);
    }
    FUZZ_CHECK(lineBytes.size() == lines.size());
    std::vector<std::size_t> firstBad(lines.size() + 1, 0);  // 1-based offset per line
    const std::vector<std::size_t> problemLines = LinesAt(bytes, problems.offsets);
    for (std::size_t k = 0; k < problems.offsets.size(); ++k) {
        const std::size_t n = utf16 ? lines.size() : problemLines[k];
        if (n <= lines.size() && firstBad[n] == 0) firstBad[n] = problems.offsets[k] + 1;
    }
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        const std::u16string_view line = lines[n - 1];
        const std::size_t comma = line.find(u',');
        if (n > Dictionary::kMaxRows || line.empty() ||
            lineBytes[n - 1] > Dictionary::kMaxLineBytes || comma == std::u16string_view::npos ||
            (comma == 0 && line.size() > 1)) {
            e.failingLine = n;
            return e;
        }
        if (firstBad[n] != 0) e.damaged.push_back({n, firstBad[n]});
        const std::u16string_view dialect = line.substr(comma + 1);
        std::size_t keep = std::min(dialect.size(), Dictionary::kMaxDialectLength);
        if (keep < dialect.size()) {
            e.cutLines.push_back(n);
            if (IsHighSurrogate(dialect[keep - 1])) --keep;
        }
        e.rows.push_back(
            {std::u16string(line.substr(0, comma)), std::u16string(dialect.substr(0, keep))});
    }
    return e;
}

// Decoding block by block, the incomplete character at a block's end carried
// to the next, gives the text and the problems of decoding it whole, as a
// stream is read.
void CheckBlocks(std::string_view bytes, TextEncoding encoding, std::size_t blockSize,
                 const std::u16string& text, const DecodeProblems& problems) {
    const std::size_t bom = BomLength(encoding);
    std::u16string out;
    DecodeProblems found;
    std::string pending;
    std::size_t base = bom;  // offset of pending's first byte
    std::size_t at = bom;
    for (; bytes.size() - at > blockSize; at += blockSize) {
        pending.append(bytes.substr(at, blockSize));
        const std::size_t tail = IncompleteTail(pending, encoding);
        FUZZ_CHECK(tail <= pending.size() && tail < 4);
        const std::size_t used = pending.size() - tail;
        out += DecodeTextBody(std::string_view(pending).substr(0, used), encoding, &found, base);
        pending.erase(0, used);
        base += used;
    }
    pending.append(bytes.substr(at));
    out += DecodeTextBody(pending, encoding, &found, base);
    const bool utf8 = encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom;
    if (!utf8 || problems.empty()) {
        FUZZ_CHECK(out == text);
        FUZZ_CHECK(found.offsets == problems.offsets);
        return;
    }
    // Past a damaged UTF-8 sequence the stray continuation bytes it swallows
    // depend on where a block ends; up to the first damage all must agree.
    FUZZ_CHECK(!found.empty() && found.offsets[0] == problems.offsets[0]);
    const std::size_t clean =
        DecodeTextBody(bytes.substr(bom, problems.offsets[0] - bom), encoding).size();
    FUZZ_CHECK(out.size() > clean && text.size() > clean);
    FUZZ_CHECK(out.compare(0, clean + 1, text, 0, clean + 1) == 0);
}

void CheckDetection(std::string_view bytes, TextEncoding encoding) {
    const std::size_t bom = BomLength(encoding);
    FUZZ_CHECK(bom <= bytes.size());
    DecodeProblems problems;
    const std::u16string text = DecodeText(bytes, encoding, &problems);
    FUZZ_CHECK(std::is_sorted(problems.offsets.begin(), problems.offsets.end()));
    for (std::size_t at : problems.offsets) FUZZ_CHECK(at >= bom && at < bytes.size());

    // Byte by byte only for short inputs: a block per byte of a long file is slow.
    if (bytes.size() <= 1024) CheckBlocks(bytes, encoding, 1, text, problems);
    if (!bytes.empty())
        CheckBlocks(bytes, encoding, 2 + static_cast<unsigned char>(bytes[0]) % 64, text, problems);

    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (ascii) FUZZ_CHECK(encoding == TextEncoding::Cp932);
    // UTF-8 is decided by the bytes before the first it cannot read.
    if (encoding == TextEncoding::Utf8)
        FUZZ_CHECK(
            DecodeUtf8(bytes.substr(0, problems.empty() ? bytes.size() : problems.offsets[0]))
                .has_value());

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

void CheckRows(const Dictionary& dic, std::size_t size) {
    FUZZ_CHECK(dic.DicCount() <= Dictionary::kMaxRows);
    for (const DicRow& row : dic.DicTable()) {
        FUZZ_CHECK(row.DialectText.size() <= Dictionary::kMaxDialectLength);
        FUZZ_CHECK(!row.SourceText.empty() || row.DialectText.empty());
    }
    const std::vector<DamagedLine>& bad = dic.UndecodableLines();
    for (std::size_t i = 0; i < bad.size(); ++i) {
        FUZZ_CHECK(bad[i].line >= 1 && bad[i].line <= dic.DicCount());
        FUZZ_CHECK(bad[i].firstBadByte >= 1 && bad[i].firstBadByte <= size);
        if (i > 0) FUZZ_CHECK(bad[i - 1].line < bad[i].line);
    }
    for (const DeadRow& dead : FindDeadRows(dic)) {
        FUZZ_CHECK(dead.line >= 1 && dead.line <= dic.DicCount());
        FUZZ_CHECK(dead.byLine < dead.line);
    }
}

// Every lookup a conversion makes, on the text and on its code page 932 bytes.
std::string ConvertBothWays(const Dictionary& dic, std::u16string_view text) {
    std::u16string out;
    ConvertTextAppend(dic, text, out);
    std::string bytes = EncodeUtf8(out);
    if (dic.Cp932Index().Usable()) {
        const std::string sjis = EncodeCp932(text);
        ConvertCp932Until(dic.Cp932Index(), sjis, sjis.size(), bytes);
    }
    for (std::uint32_t r = 0; r < dic.DicCount(); ++r)
        for (std::uint32_t next = dic.NextWithSameSource(r); next != UINT32_MAX;
             next = dic.NextWithSameSource(next))
            FUZZ_CHECK(next > r && next < dic.DicCount());
    return bytes;
}

// The compiled image reads back as the same dictionary; with any one byte
// changed it is refused, and a forgery whose checksum was made to match
// either is refused too or keeps every lookup inside the image.
void CheckCompiled(const Dictionary& dic, std::string_view bytes) {
    const Digest256 key = CompiledDictionary::KeyOf(bytes);
    const std::string image = CompiledDictionary::Write(dic, key);
    const DictionaryPtr back = CompiledDictionary::Read(image, key, kFileName);
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(CompiledDictionary::Write(*back, key) == image);
    FUZZ_CHECK(back->Report().cutLines == dic.Report().cutLines);
    FUZZ_CHECK(back->UndecodableLines() == dic.UndecodableLines());
    const std::u16string text = DecodeText(bytes, dic.Report().encoding);
    FUZZ_CHECK(ConvertBothWays(*back, text) == ConvertBothWays(dic, text));

    std::string damaged = image;
    const std::size_t at = (bytes.size() * 2654435761u + key[0] * 131u + key[1]) % image.size();
    damaged[at] = static_cast<char>(damaged[at] ^ (1 + key[2] % 255));
    FUZZ_CHECK(CompiledDictionary::Read(damaged, key, kFileName) == nullptr);
    CompiledDictionary::Seal(damaged);
    if (const DictionaryPtr forged = CompiledDictionary::Read(damaged, key, kFileName))
        ConvertBothWays(*forged, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Bytes(data, size);
    const TextEncoding encoding = DetectEncoding(bytes);
    CheckDetection(bytes, encoding);

    // What no front end reads is refused whole, naming what was found.
    if (const auto unread = FindUnreadEncoding(bytes)) {
        bool refused = false;
        try {
            ParseDictionary(bytes, kFileName);
        } catch (const DictionaryError& e) {
            refused = e.line() == 0 && e.reason().find(unread->name) != std::string::npos;
        }
        FUZZ_CHECK(refused);
        return 0;
    }

    const Expected expected = ReadFormat(bytes, encoding);
    DictionaryPtr dic;
    std::size_t failingLine = 0;
    try {
        dic = ParseDictionary(bytes, kFileName);
    } catch (const DictionaryError& e) {
        FUZZ_CHECK(e.file() == kFileName);
        FUZZ_CHECK(e.line() >= 1 && e.line() <= expected.lineCount);
        failingLine = e.line();
    }
    FUZZ_CHECK(failingLine == expected.failingLine);
    if (!dic) return 0;

    CheckRows(*dic, bytes.size());
    const LoadReport& report = dic->Report();
    FUZZ_CHECK(report.file == kFileName);
    FUZZ_CHECK(report.encoding == encoding);
    FUZZ_CHECK(dic->DicCount() == expected.lineCount);
    const std::vector<DicRow>& rows = dic->DicTable();
    FUZZ_CHECK(std::equal(rows.begin(), rows.end(), expected.rows.begin(), expected.rows.end(),
                          [](const DicRow& a, const DicRow& b) {
                              return a.SourceText == b.SourceText && a.DialectText == b.DialectText;
                          }));
    FUZZ_CHECK(dic->UndecodableLines() == expected.damaged);
    FUZZ_CHECK(report.cutLines == expected.cutLines);
    CheckCompiled(*dic, bytes);
    return 0;
}
