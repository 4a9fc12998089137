/*
 * Turns text that arrives in pieces into a file's bytes by one of two routes, settled in the
 * constructor. When lines must be matched against the origin, Append only gathers the pieces and
 * Finish hands the whole to SaveTextFile. Otherwise each piece is encoded onto out_ as it comes,
 * with lineEnd_ in place of each "\n". Finish moves the result out, so it is the last call.
 */
#include "core/textfile/TextFileWriter.h"

#include "core/codecs/Utf16.h"

namespace sorivant {
std::size_t BytesAtMost(std::size_t units, TextEncoding encoding) {
    const bool utf16 = encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom;
    // The extra unit is room for the final line end, which the text does not contain: 10 units in
    // code page 932 reserve 33 bytes besides any byte order mark.
    return BomLength(encoding) + (units + 1) * (utf16 ? 6 : 3);
}

void AppendEncodedLine(std::u16string_view text, TextEncoding encoding, const Cp932Choices* choices,
                       SavedText& out) {
    const std::size_t before = out.unmappable;
    EncodeTextAppend(text, encoding, out.bytes, &out.unmappable, choices);
    // The count runs over the whole text, so only a change in it shows that this line lost
    // something.
    if (out.unmappable != before) {
        out.linesLosing.append(text);
        out.linesLosing.push_back(u'\n');
    }
}

// An origin in another encoding is dropped first; choices_ and matchesLines_ are worked out from
// what is left, so origin_ has to stay declared before them.
TextFileWriter::TextFileWriter(const TextFileLayout& layout, const TextFileOrigin* origin,
                               std::size_t unitsAtMost)
    : layout_(layout),
      origin_(origin && origin->encoding == layout.encoding ? origin : nullptr),
      choices_(origin_ ? &origin_->choices : nullptr),
      matchesLines_(MatchesLinesOf(origin_, layout)) {
    if (matchesLines_) {
        gathered_.reserve(unitsAtMost);
        return;
    }
    EncodeTextAppend(LineEndChars(layout.lineEnds), layout.encoding, lineEnd_);
    out_.bytes.reserve(BytesAtMost(unitsAtMost, layout.encoding));
    out_.bytes += ByteOrderMark(layout.encoding);
}

void TextFileWriter::Append(std::u16string_view piece) {
    if (matchesLines_) {
        gathered_.append(piece);
        return;
    }
    if (piece.empty()) return;
    // If the new piece does not open with the low half, the held unit is encoded alone and the
    // piece keeps its first unit.
    if (heldHigh_ != 0) {
        const char16_t pair[] = {heldHigh_, piece.front()};
        heldHigh_ = 0;
        const bool paired = IsLowSurrogate(piece.front());
        AppendLines(std::u16string_view(pair, paired ? 2 : 1));
        if (paired) piece.remove_prefix(1);
    }
    if (!piece.empty() && IsHighSurrogate(piece.back())) {
        heldHigh_ = piece.back();
        piece.remove_suffix(1);
    }
    AppendLines(piece);
}

SavedText TextFileWriter::Finish() && {
    if (matchesLines_) return SaveTextFile(gathered_, layout_, origin_);
    if (heldHigh_ != 0) AppendLines(std::u16string_view(&heldHigh_, 1));
    if (layout_.finalLineEnd) out_.bytes += lineEnd_;
    return std::move(out_);
}

void TextFileWriter::AppendLines(std::u16string_view text) {
    for (;;) {
        const std::size_t end = text.find(u'\n');
        // What follows the last "\n" gets no line end, so the next piece can carry on the same
        // line: "ab\nc" then "d" gives "ab", a line end, "cd".
        AppendEncodedLine(text.substr(0, end), layout_.encoding, choices_, out_);
        if (end == std::u16string_view::npos) return;
        out_.bytes += lineEnd_;
        text.remove_prefix(end + 1);
    }
}

}  // namespace sorivant
