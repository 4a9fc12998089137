#include "core/textfile/TextFile.h"

#include <algorithm>
#include <optional>

#include "core/codecs/Utf16.h"
#include "core/textfile/TextFileLines.h"
#include "core/textfile/TextFileWriter.h"

namespace sorivant {
namespace {

// The box's lines one at a time: the text cut at "\n", at least one line.
class BoxLineReader {
  public:
    explicit BoxLineReader(std::u16string_view text) : rest_(text) {}
    bool Next(std::u16string_view& line) {
        if (ended_) return false;
        const std::size_t end = rest_.find(u'\n');
        line = rest_.substr(0, end);
        if (end == std::u16string_view::npos)
            ended_ = true;
        else
            rest_.remove_prefix(end + 1);
        return true;
    }

  private:
    std::u16string_view rest_;
    bool ended_ = false;
};

// The file's lines by number, read forwards only, so no list of them is kept.
class NumberedFileLines {
  public:
    NumberedFileLines(std::string_view body, TextEncoding encoding) : reader_(body, encoding) {}
    // Line j, for j no less than the last asked for.
    const FileLine& At(std::size_t j) {
        while (next_ <= j) {
            reader_.Next(line_);
            ++next_;
        }
        return line_;
    }

  private:
    FileLineReader reader_;
    FileLine line_;
    std::size_t next_ = 0;  // the number of the line the reader gives next
};

// Each line of the new text and the line of the file it stands for.
struct LineMatch {
    std::size_t n = 0;       // the file's lines
    std::size_t m = 0;       // the new text's lines
    std::size_t prefix = 0;  // new line i < prefix is file line i, unchanged
    std::size_t suffix = 0;  // the last suffix new lines are the file's last, unchanged
    bool sameCount() const { return n == m; }  // the lines between correspond one to one
};

// The longest runs of lines left alone at the start and, not overlapping
// it, at the end. Two passes forwards over both.
LineMatch MatchLines(std::u16string_view text, std::string_view body, TextEncoding encoding) {
    std::u16string decoded;
    const auto same = [&](const FileLine& l, std::u16string_view line) {
        decoded.clear();
        DecodeTextAppend(body.substr(l.begin, l.contentEnd - l.begin), encoding, decoded);
        return decoded == line;
    };
    LineMatch match;
    {
        FileLineReader file(body, encoding);
        BoxLineReader now(text);
        FileLine l;
        std::u16string_view line;
        bool inPrefix = true;
        for (;;) {
            const bool haveFile = file.Next(l);
            const bool haveNew = now.Next(line);
            match.n += haveFile;
            match.m += haveNew;
            if (!haveFile && !haveNew) break;
            inPrefix = inPrefix && haveFile && haveNew && same(l, line);
            match.prefix += inPrefix;
        }
    }
    // Only the last min(n, m) - prefix lines can be in the suffix; it is the
    // run of them, each the same as its file line, that reaches the end.
    const std::size_t room = std::min(match.n, match.m) - match.prefix;
    NumberedFileLines file(body, encoding);
    BoxLineReader now(text);
    std::u16string_view line;
    for (std::size_t i = 0; now.Next(line); ++i) {
        if (i < match.m - room) continue;
        match.suffix = same(file.At(i + match.n - match.m), line) ? match.suffix + 1 : 0;
    }
    return match;
}

// Whether encoding text gives bytes, checked a stretch at a time so that a
// long line is never encoded whole beside its text.
bool EncodesTo(std::u16string_view text, std::string_view bytes, TextEncoding encoding,
               const Cp932Choices& choices, std::string& scratch) {
    constexpr std::size_t kStretch = 64 * 1024;
    while (!text.empty()) {
        std::size_t n = std::min(kStretch, text.size());
        if (IsSurrogatePairAt(text, n - 1)) --n;
        scratch.clear();
        EncodeTextAppend(text.substr(0, n), encoding, scratch, nullptr, &choices);
        if (bytes.substr(0, scratch.size()) != scratch) return false;
        bytes.remove_prefix(scratch.size());
        text.remove_prefix(n);
    }
    return bytes.empty();
}

}  // namespace

OpenedText OpenTextFile(std::string bytes) {
    auto origin = std::make_shared<TextFileOrigin>();
    origin->encoding = DetectEncoding(bytes);
    origin->bytes = std::move(bytes);
    const TextEncoding encoding = origin->encoding;
    const std::size_t bom = BomLength(encoding);
    const std::string_view body = std::string_view(origin->bytes).substr(bom);
    OpenedText out;
    out.text.reserve(body.size());
    // Plain when each line encodes to its own bytes and every line end is
    // the same, so the most used.
    bool plain = true;
    std::optional<LineEndStyle> lineEnd;
    std::string again;
    FileLineReader lines(body, encoding);
    FileLine l;
    for (bool first = true; lines.Next(l); first = false) {
        if (!first) out.text.push_back(u'\n');
        const std::size_t from = out.text.size();
        const std::string_view content = body.substr(l.begin, l.contentEnd - l.begin);
        DecodeTextAppend(content, encoding, out.text, &out.problems, bom + l.begin,
                         &origin->choices);
        if (l.hasLineEnd()) {
            if (lineEnd && *lineEnd != l.lineEnd) plain = false;
            lineEnd = l.lineEnd;
        }
        if (plain)
            plain = EncodesTo(std::u16string_view(out.text).substr(from), content, encoding,
                              origin->choices, again);
    }
    if (plain) {
        // Encoding the text as it was read gives these bytes again.
        origin->plain = true;
        std::string().swap(origin->bytes);
    }
    out.layout = {encoding, lines.MostUsed(), lines.FinalLineEnd()};
    out.origin = std::move(origin);
    return out;
}

bool MatchesLinesOf(const TextFileOrigin* origin, const TextFileLayout& layout) {
    return origin && origin->encoding == layout.encoding && !origin->plain;
}

SavedText SaveTextFile(std::u16string_view text, const TextFileLayout& layout,
                       const TextFileOrigin* origin) {
    if (!MatchesLinesOf(origin, layout)) {
        TextFileWriter writer(layout, origin, text.size());
        writer.Append(text);
        return std::move(writer).Finish();
    }
    const TextEncoding encoding = layout.encoding;
    const std::string_view body = std::string_view(origin->bytes).substr(BomLength(encoding));
    const LineMatch match = MatchLines(text, body, encoding);
    const std::size_t n = match.n;
    const std::size_t m = match.m;

    SavedText out;
    // Lines left alone take their own bytes, the others at most their encoding's.
    out.bytes.reserve(body.size() + BytesAtMost(text.size(), encoding));
    out.bytes += ByteOrderMark(encoding);
    NumberedFileLines file(body, encoding);
    BoxLineReader now(text);
    std::u16string_view newLine;
    std::optional<LineEndStyle> previous;
    for (std::size_t i = 0; now.Next(newLine); ++i) {
        // The file line this one is (unchanged), or stands for (changed).
        const bool unchanged = i < match.prefix || i >= m - match.suffix;
        const std::size_t j = i < match.prefix ? i : i + n - m;
        const FileLine* line = unchanged || match.sameCount() ? &file.At(j) : nullptr;
        if (unchanged)
            out.bytes += body.substr(line->begin, line->contentEnd - line->begin);
        else
            AppendEncodedLine(newLine, encoding, &origin->choices, out);
        if (i + 1 == m && !layout.finalLineEnd) break;
        const bool own = line && line->hasLineEnd();
        LineEndStyle style = own ? line->lineEnd : layout.lineEnds;
        // After a lone CR, an empty line ending in LF or CR LF would read as
        // part of the line end before it: it ends in a lone CR too.
        const bool merges = previous == LineEndStyle::Cr && newLine.empty() &&
                            (style == LineEndStyle::Lf || style == LineEndStyle::CrLf);
        if (merges) style = LineEndStyle::Cr;
        if (own && !merges)
            out.bytes += body.substr(line->contentEnd, line->end - line->contentEnd);
        else
            EncodeTextAppend(LineEndChars(style), encoding, out.bytes);
        previous = style;
    }
    return out;
}

}  // namespace sorivant
