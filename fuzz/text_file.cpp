// The document model on arbitrary files against a plain reading of it: the
// text is the whole file decoded at once with every line end made "\n" (the
// final one taken off), saving the text unchanged gives the file's bytes,
// and an edit keeps the bytes of the lines before and after it, reads back
// as the edited text where every character has a code, and undone gives the
// file.
//
// Input: four bytes choosing an edit (where, how much goes, what comes),
// then the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/textfile/TextFile.h"
#include "core/textfile/TextFileWriter.h"
#include "fuzz/FuzzSupport.h"

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

constexpr std::u16string_view kLineEnds[] = {u"\r\r\n", u"\r\n", u"\n", u"\r"};

// How many units of text from i are a line end: CR CR LF, CR LF, LF and a
// lone CR, tried in that order.
template <class Units>
std::size_t LineEndAt(const Units& text, std::size_t i) {
    for (const std::u16string_view e : kLineEnds) {
        std::size_t k = 0;
        while (k < e.size() && i + k < text.size() && text[i + k] == e[k]) ++k;
        if (k == e.size()) return k;
    }
    return 0;
}

std::u16string PlainBoxText(std::u16string_view decoded) {
    std::u16string out;
    for (std::size_t i = 0; i < decoded.size();) {
        const std::size_t end = LineEndAt(decoded, i);
        out.push_back(end ? u'\n' : decoded[i]);
        i += end ? end : 1;
    }
    if (!out.empty() && out.back() == u'\n') out.pop_back();
    return out;
}

// The file's bytes after the byte order mark as code units.
std::u16string Units(std::string_view body, TextEncoding encoding) {
    std::u16string out;
    if (encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom) {
        for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
            const auto a = static_cast<unsigned char>(body[i]);
            const auto b = static_cast<unsigned char>(body[i + 1]);
            out.push_back(static_cast<char16_t>(encoding == TextEncoding::Utf16BeBom ? a << 8 | b
                                                                                     : b << 8 | a));
        }
    } else {
        for (const char c : body) out.push_back(static_cast<unsigned char>(c));
    }
    return out;
}

// Bytes of body up to the end of its first `lines` line ends.
std::size_t BytesOfLines(std::string_view body, TextEncoding encoding, std::size_t lines) {
    const std::u16string units = Units(body, encoding);
    const std::size_t width = units.size() == body.size() ? 1 : 2;
    std::size_t i = 0;
    for (std::size_t seen = 0; seen < lines && i < units.size();) {
        const std::size_t end = LineEndAt(units, i);
        seen += end != 0;
        i += end ? end : 1;
    }
    return i * width;
}

std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    for (;;) {
        const std::size_t end = text.find(u'\n');
        lines.push_back(text.substr(0, end));
        if (end == std::u16string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// What an edit puts in: line ends, characters with duplicate codes, one
// the code page lacks, and ASCII.
constexpr char16_t kAlphabet[] = u"a\n\u7E8A\u2252\u3042\u00E9\uFFFD ";

bool AllHaveCodes(std::u16string_view s) {
    return std::none_of(s.begin(), s.end(), [](char16_t c) { return c == u'\uFFFD'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::string bytes(Bytes(data + 4, size - 4));
    const OpenedText opened = OpenTextFile(bytes);
    const TextEncoding encoding = opened.layout.encoding;
    FUZZ_CHECK(opened.origin);
    FUZZ_CHECK(opened.origin->plain ? opened.origin->bytes.empty() : opened.origin->bytes == bytes);

    // The encoding is the one detection every front end uses.
    FUZZ_CHECK(encoding == DetectEncoding(bytes));

    // Decoded line by line, the text is the whole file decoded at once.
    DecodeProblems whole;
    const std::u16string decoded = DecodeText(bytes, encoding, &whole);
    FUZZ_CHECK(opened.text == PlainBoxText(decoded));
    FUZZ_CHECK(opened.problems.offsets == whole.offsets);
    const std::size_t bom = BomLength(encoding);
    FUZZ_CHECK(opened.layout.finalLineEnd ==
               (decoded.size() > 0 && (decoded.back() == u'\n' || decoded.back() == u'\r')));

    // Unchanged, the very bytes.
    const SavedText unchanged = SaveTextFile(opened.text, opened.layout, opened.origin.get());
    FUZZ_CHECK(unchanged.bytes == bytes);
    FUZZ_CHECK(unchanged.unmappable == 0);

    // An edit.
    const std::u16string& text = opened.text;
    const std::size_t at = text.empty() ? 0 : (data[0] | data[1] << 8) % (text.size() + 1);
    const std::size_t cut = std::min<std::size_t>(data[2] & 15, text.size() - at);
    std::u16string put;
    for (unsigned k = 0, n = data[3] >> 5; k < n; ++k)
        put.push_back(kAlphabet[(data[3] + 3 * k) % (std::size(kAlphabet) - 1)]);
    std::u16string edited = text;
    edited.replace(at, cut, put);
    const SavedText saved = SaveTextFile(edited, opened.layout, opened.origin.get());

    // Handed over in pieces, cut anywhere (inside a pair too), the same bytes.
    TextFileWriter writer(opened.layout, opened.origin.get(), edited.size());
    const std::size_t piece = 1 + data[1] % 7;
    for (std::size_t i = 0; i < edited.size(); i += piece)
        writer.Append(std::u16string_view(edited).substr(i, piece));
    const SavedText pieces = std::move(writer).Finish();
    FUZZ_CHECK(pieces.bytes == saved.bytes && pieces.unmappable == saved.unmappable);

    // The lines before the edit keep their bytes, line ends included.
    const auto before =
        static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, u'\n'));
    const std::size_t kept =
        bom + BytesOfLines(std::string_view(bytes).substr(bom), encoding, before);
    FUZZ_CHECK(saved.bytes.compare(0, kept, bytes, 0, kept) == 0);

    // The lines after the edit keep theirs too where the two runs of lines
    // left alone do not overlap, from the first that is not empty: an empty
    // line after a changed one that ends in a lone CR ends in CR itself.
    const std::vector<std::u16string_view> oldLines = Lines(text);
    const std::vector<std::u16string_view> newLines = Lines(edited);
    std::size_t same = 0;
    while (same < std::min(oldLines.size(), newLines.size()) && oldLines[same] == newLines[same])
        ++same;
    const auto after =
        static_cast<std::size_t>(std::count(text.begin() + at + cut, text.end(), u'\n'));
    if (same + after <= std::min(oldLines.size(), newLines.size())) {
        std::size_t first = oldLines.size() - after;
        while (first < oldLines.size() && oldLines[first].empty()) ++first;
        if (first < oldLines.size()) {
            const std::string_view tail = std::string_view(bytes).substr(
                bom + BytesOfLines(std::string_view(bytes).substr(bom), encoding, first));
            FUZZ_CHECK(saved.bytes.size() >= tail.size() &&
                       std::string_view(saved.bytes).substr(saved.bytes.size() - tail.size()) ==
                           tail);
        }
    }

    // Where every character has a code, the saved bytes read back as the edit.
    const bool readable = whole.empty() && saved.unmappable == 0 && AllHaveCodes(edited);
    if (readable) {
        const std::u16string back = PlainBoxText(DecodeText(saved.bytes, encoding));
        // An empty last line without a final line end is the one shape a
        // file cannot hold: its line end reads as the final one.
        const bool emptyLast = !edited.empty() && edited.back() == u'\n';
        FUZZ_CHECK(back == edited ||
                   (emptyLast && !opened.layout.finalLineEnd &&
                    back == std::u16string_view(edited).substr(0, edited.size() - 1)));
    }

    // Undone, the very bytes again.
    std::u16string undone = edited;
    undone.replace(at, put.size(), text.substr(at, cut));
    FUZZ_CHECK(undone == text);
    FUZZ_CHECK(SaveTextFile(undone, opened.layout, opened.origin.get()).bytes == bytes);
    return 0;
}
