#include "core/codecs/TextEncoding.h"

#include <algorithm>

#include "core/codecs/Cp932Tables.h"
#include "core/codecs/Utf16.h"
#include "core/codecs/Utf8.h"

namespace sorivant {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// substr clamps to what is there, so bytes shorter than prefix compare unequal. An empty prefix
// matches anything, which DecodeText meets for encodings without a mark.
bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// Characters a Japanese (or Latin) text is made of. Mis-decoded bytes tend to
// land elsewhere: C0 and C1 controls, rare scripts, private use.
bool Plausible(char16_t c) {
    if (c == u'\t' || c == u'\n' || c == u'\r') return true;
    if (c >= 0x20 && c < 0x7F) return true;
    if (c >= 0xA0 && c <= 0xFF) return true;
    if (c >= 0x3000 && c <= 0x30FF) return true;  // CJK punctuation, kana
    if (c >= 0x4E00 && c <= 0x9FFF) return true;  // common kanji
    if (c >= 0xFF01 && c <= 0xFF9F) return true;  // full-width forms, half-width kana
    if (c >= 0x2010 && c <= 0x2029) return true;  // dashes, quotes, ellipsis, line separators
    if (IsSurrogate(c)) return true;              // pictographs and rare kanji
    return false;
}

// Counts UTF-16 units, not characters. U+FFFD lies outside the ranges above, so it counts as
// implausible too.
std::size_t Implausible(std::u16string_view text) {
    std::size_t n = 0;
    for (char16_t c : text) n += !Plausible(c);
    return n;
}

// Relies on the strict decoders leaving the good text before a damaged character in out, so only
// the replacement has to be added here. In E3 81 41 the character at E3 is damaged: E3 81 becomes
// one U+FFFD and 41 is then read as "A".
void DecodeUtf8Lenient(std::string_view bytes, std::size_t base, std::u16string& out,
                       DecodeProblems* problems) {
    // A piece at a time, so that each damaged byte costs a piece at most and
    // not the rest of the text; after damage the pieces start small, as
    // damage comes in runs (a binary file), and grow back while the text is good.
    constexpr std::size_t kPiece = 4096;
    constexpr std::size_t kPieceAfterDamage = 64;
    std::size_t piece = kPiece;
    out.reserve(out.size() + bytes.size());
    while (!bytes.empty()) {
        std::size_t bad = 0;
        // The last piece goes to the strict decoder, so a character cut short at the end of bytes
        // is damage; in earlier pieces it is merely left for the next one.
        if (bytes.size() <= piece) {
            if (DecodeUtf8Append(bytes, out, &bad)) break;
        } else if (const auto used = DecodeUtf8WholeChars(bytes.substr(0, piece), out, &bad)) {
            // *used can fall short of piece when a character straddles the cut: a three-byte
            // character starting at offset 4095 gives 4095, and the next piece opens with it.
            bytes.remove_prefix(*used);
            base += *used;
            piece = std::min(kPiece, 2 * piece);
            continue;
        }
        // Reached when either decoder fails. bad counts from the start of the current bytes, so
        // base has to be added to report it.
        piece = kPieceAfterDamage;
        out.push_back(kReplacementChar);
        if (problems) problems->offsets.push_back(base + bad);
        // Skip the lead byte and the continuation bytes that follow it.
        std::size_t skip = 1;
        // Takes four bytes at most, the longest UTF-8 character, so a long run of stray
        // continuation bytes yields one replacement per four.
        while (bad + skip < bytes.size() &&
               (static_cast<unsigned char>(bytes[bad + skip]) & 0xC0) == 0x80 && skip < 4)
            ++skip;
        bytes.remove_prefix(bad + skip);
        base += bad + skip;
    }
}

// Units are copied unchecked: a lone surrogate passes through unreported, and a pair split between
// two calls joins up again in out. Little-endian 42 30 gives 0x3042.
void DecodeUtf16(std::string_view bytes, bool bigEndian, std::size_t base, std::u16string& out,
                 DecodeProblems* problems) {
    out.reserve(out.size() + bytes.size() / 2 + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const unsigned hi = bigEndian ? p[i] : p[i + 1];
        const unsigned lo = bigEndian ? p[i + 1] : p[i];
        out.push_back(static_cast<char16_t>(hi << 8 | lo));
    }
    // An odd byte count leaves i on the last byte, half a unit that cannot be decoded.
    if (i < bytes.size()) {
        out.push_back(kReplacementChar);
        if (problems) problems->offsets.push_back(base + i);
    }
}

void EncodeUtf16(std::u16string_view text, bool bigEndian, std::string& out,
                 std::size_t* unmappable) {
    out.reserve(out.size() + text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Tested on the text before c may be replaced; a surrogate that does not open a pair here
        // is a lone one, as the low half of a pair is consumed below.
        const bool paired = IsSurrogatePairAt(text, i);
        if (!paired && IsSurrogate(c)) {
            c = kReplacementChar;
            if (unmappable) ++*unmappable;
        }
        const char a = static_cast<char>(c >> 8), b = static_cast<char>(c & 0xFF);
        out.push_back(bigEndian ? a : b);
        out.push_back(bigEndian ? b : a);
        if (paired) {
            const char16_t d = text[++i];
            const char x = static_cast<char>(d >> 8), y = static_cast<char>(d & 0xFF);
            out.push_back(bigEndian ? x : y);
            out.push_back(bigEndian ? y : x);
        }
    }
}

// Counts what EncodeUtf8Append replaces with U+FFFD without reporting, so both must pair units the
// same way. D800 D83D DE00 gives 1: the first unit is alone, the other two are a pair.
std::size_t LoneSurrogates(std::u16string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsSurrogatePairAt(text, i))
            ++i;
        else if (IsSurrogate(text[i]))
            ++n;
    }
    return n;
}

// Looks back three bytes at most, since an unfinished character has at least one of its four bytes
// missing. For a text ending in E3 81, 81 is a continuation byte and E3 at k = 2 needs three
// bytes, so the result is 2. The bytes are not validated beyond that.
std::size_t Utf8Tail(std::string_view bytes) {
    const std::size_t n = bytes.size();
    for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
        const auto b = static_cast<unsigned char>(bytes[n - k]);
        if ((b & 0xC0) == 0x80) continue;
        if (b < 0xC0) return 0;
        const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return len > k ? k : 0;
    }
    return 0;
}

// Many bytes can be either lead or trail, so the last byte alone does not tell. In 82 82 the
// second byte is a trail and the result is 0; in 82 82 82 the third is a lead still waiting, and
// the result is 1.
std::size_t Cp932Tail(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // A byte below 0x40 is neither a lead nor a trail byte, so a character
    // starts right after it; the decoder's reading is followed from there.
    std::size_t i = n;
    while (i > 0 && p[i - 1] >= 0x40) --i;
    while (i < n) {
        if (!cp932::IsLeadByte(p[i])) {
            ++i;
        } else if (i + 1 == n) {
            return 1;
        } else {
            // After a bad trail byte only the lead is passed, so the next byte is read afresh, as
            // Cp932Choices::Learn does.
            i += cp932::IsTrailByte(p[i + 1]) ? 2 : 1;
        }
    }
    return 0;
}

// Where UTF-8 first cannot read bytes (bytes.size() when it reads them all;
// with cutOff, a character cut short at the end is readable).
std::size_t Utf8Readable(std::string_view bytes, bool cutOff) {
    // A continuation byte starts no character: most code page 932 text
    // fails here, with no text decoded.
    if (!bytes.empty() && (static_cast<unsigned char>(bytes[0]) & 0xC0) == 0x80) return 0;
    std::u16string scratch;
    std::size_t bad = 0;
    if (cutOff ? DecodeUtf8WholeChars(bytes, scratch, &bad).has_value()
               : DecodeUtf8Append(bytes, scratch, &bad))
        return bytes.size();
    return bad;
}

// Unlike the UTF-8 counterpart, decoding carries on past a problem, so the first reported offset
// is taken as the place where reading stopped.
std::size_t Cp932Readable(std::string_view bytes, bool cutOff) {
    std::u16string scratch;
    DecodeProblems problems;
    if (cutOff)
        DecodeCp932WholeChars(bytes, scratch, &problems);
    else
        DecodeCp932Append(bytes, scratch, &problems);
    return problems.empty() ? bytes.size() : problems.offsets.front();
}

// UTF-8 characters of three or four bytes. Code page 932 text reads as so
// many of them in a row next to never, so they tell UTF-8 even when it stops
// at a damaged byte later.
std::size_t LongUtf8Characters(std::u16string_view text) {
    std::size_t n = 0;
    for (char16_t c : text) n += c >= 0x800 && !IsLowSurrogate(c);
    return n;
}

TextEncoding DecideRead(std::string_view bytes, bool complete) {
    const bool cutOff = !complete || bytes.size() > kDetectionWindow;
    bytes = bytes.substr(0, kDetectionWindow);
    const std::size_t utf8End = Utf8Readable(bytes, cutOff);
    // A first byte UTF-8 cannot read decides without code page 932 being read.
    if (utf8End == 0) return TextEncoding::Cp932;
    const std::size_t cp932End = Cp932Readable(bytes, cutOff);
    // Both read the sample; one of them may stop in the middle of a character
    // of the other, which counts against neither.
    const std::string_view sample = bytes.substr(0, std::min(utf8End, cp932End));
    const auto utf8 = DecodeUtf8(sample.substr(0, sample.size() - Utf8Tail(sample)));
    const std::u16string cp932 = DecodeCp932(sample.substr(0, sample.size() - Cp932Tail(sample)));
    if (!utf8) return TextEncoding::Cp932;
    const std::size_t asUtf8 = Implausible(*utf8), asCp932 = Implausible(cp932);
    // The one that stops first wins only on a sample it reads plainly better,
    // or, for UTF-8, on a long run of its characters read as no worse.
    if (utf8End < cp932End)
        return asUtf8 < asCp932 || (asUtf8 == asCp932 && LongUtf8Characters(*utf8) >= kUtf8Evidence)
                   ? TextEncoding::Utf8
                   : TextEncoding::Cp932;
    if (cp932End < utf8End) return asCp932 < asUtf8 ? TextEncoding::Cp932 : TextEncoding::Utf8;
    return asUtf8 <= asCp932 ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

// A surrogate written as three bytes (ED A0 80 for U+D800): no UTF-8 decoder
// takes it, but the rest of such a text is UTF-8.
bool IsSurrogateInUtf8(std::string_view bytes, std::size_t i) {
    return i + 2 < bytes.size() && static_cast<unsigned char>(bytes[i]) == 0xED &&
           (static_cast<unsigned char>(bytes[i + 1]) & 0xE0) == 0xA0 &&
           (static_cast<unsigned char>(bytes[i + 2]) & 0xC0) == 0x80;
}

// Surrogates in UTF-8 count as characters for the decision, so such a text
// is UTF-8 with those places undecodable rather than misread throughout.
TextEncoding Decide(std::string_view bytes, bool complete) {
    const TextEncoding read = DecideRead(bytes, complete);
    if (read != TextEncoding::Cp932) return read;
    const std::string_view window = bytes.substr(0, kDetectionWindow);
    // Each surrogate's first byte is found by a search for it, not by a test
    // at every byte of the window.
    std::size_t first = window.find('\xED');
    while (first != std::string_view::npos && !IsSurrogateInUtf8(window, first))
        first = window.find('\xED', first + 1);
    if (first == std::string_view::npos) return read;
    std::string masked(bytes.substr(0, kDetectionWindow + 3));
    for (std::size_t i = first; i != std::string::npos; i = masked.find('\xED', i + 1))
        if (IsSurrogateInUtf8(masked, i)) masked.replace(i, 3, "\xE3\x81\x82");  // あ
    return DecideRead(masked, complete && masked.size() == bytes.size()) == TextEncoding::Utf8
               ? TextEncoding::Utf8
               : read;
}

std::size_t FirstNonAscii(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
    return bytes.size();
}

// The mark has to be tested first, as its own bytes are not ASCII. Skipping the leading ASCII
// spends the detection window on bytes that tell the encodings apart, and the first non-ASCII byte
// starts a character in both.
TextEncoding Detect(std::string_view bytes, bool complete) {
    if (const auto marked = EncodingOfByteOrderMark(bytes)) return *marked;
    const std::size_t first = FirstNonAscii(bytes);
    if (first == bytes.size()) return TextEncoding::Cp932;
    return Decide(bytes.substr(first), complete);
}

}  // namespace

std::optional<std::string_view> UnreadByteOrderMark(std::string_view start) {
    if (StartsWith(start, std::string_view("\xFF\xFE\x00\x00", 4))) return "UTF-32LE";
    if (StartsWith(start, std::string_view("\x00\x00\xFE\xFF", 4))) return "UTF-32BE";
    return std::nullopt;
}

namespace {

// The escape sequences with which ISO-2022-JP switches to kanji.
constexpr std::string_view kKanjiEscapes[] = {"\x1B$@", "\x1B$B", "\x1B$(D"};

}  // namespace

std::optional<std::size_t> KanjiEscape(std::string_view ascii) {
    for (std::size_t at = ascii.find('\x1B'); at != std::string_view::npos;
         at = ascii.find('\x1B', at + 1))
        for (std::string_view escape : kKanjiEscapes)
            if (StartsWith(ascii.substr(at), escape)) return at;
    return std::nullopt;
}

std::size_t KanjiEscapeTail(std::string_view ascii) {
    for (std::size_t k = std::min<std::size_t>(3, ascii.size()); k > 0; --k) {
        const std::string_view tail = ascii.substr(ascii.size() - k);
        for (std::string_view escape : kKanjiEscapes)
            if (tail.size() < escape.size() && StartsWith(escape, tail)) return k;
    }
    return 0;
}

std::optional<UnreadEncoding> FindUnreadEncoding(std::string_view bytes) {
    if (const auto mark = UnreadByteOrderMark(bytes)) return UnreadEncoding{*mark, 0};
    if (EncodingOfByteOrderMark(bytes)) return std::nullopt;
    if (const auto at = KanjiEscape(bytes.substr(0, FirstNonAscii(bytes))))
        return UnreadEncoding{"ISO-2022-JP", *at};
    return std::nullopt;
}

// The three marks differ in their first byte, so the order of the tests does not matter.
std::optional<TextEncoding> EncodingOfByteOrderMark(std::string_view bytes) {
    if (StartsWith(bytes, kUtf8Bom)) return TextEncoding::Utf8Bom;
    if (StartsWith(bytes, kUtf16LeBom)) return TextEncoding::Utf16LeBom;
    if (StartsWith(bytes, kUtf16BeBom)) return TextEncoding::Utf16BeBom;
    return std::nullopt;
}

TextEncoding DecideEncoding(std::string_view fromFirstNonAscii, bool complete) {
    return Decide(fromFirstNonAscii, complete);
}

TextEncoding DetectEncoding(std::string_view bytes) { return Detect(bytes, true); }

// E3 81 alone is Utf8 here, as the character may still be completed; DetectEncoding finds it
// unreadable at offset 0 and answers Cp932.
TextEncoding DetectEncodingOfStart(std::string_view start) { return Detect(start, false); }

std::size_t IncompleteTail(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Cp932:
            return Cp932Tail(bytes);
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom:
            return Utf8Tail(bytes);
        case TextEncoding::Utf16LeBom:
        case TextEncoding::Utf16BeBom:
            // Whole units are enough: a surrogate pair may be cut in the middle, because
            // DecodeUtf16 copies its halves one by one.
            return bytes.size() % 2;
    }
    return 0;
}

// The views point at constants, so the result stays valid after the call.
std::string_view ByteOrderMark(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8Bom:
            return kUtf8Bom;
        case TextEncoding::Utf16LeBom:
            return kUtf16LeBom;
        case TextEncoding::Utf16BeBom:
            return kUtf16BeBom;
        case TextEncoding::Cp932:
        case TextEncoding::Utf8:
            break;
    }
    return {};
}

std::string_view CharsetName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Cp932:
            return "Shift_JIS";
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom:
            return "UTF-8";
        case TextEncoding::Utf16LeBom:
            return "UTF-16LE";
        case TextEncoding::Utf16BeBom:
            return "UTF-16BE";
    }
    return "?";
}

std::string EncodingName(TextEncoding encoding) {
    std::string name(CharsetName(encoding));
    if (BomLength(encoding) > 0) name += " (BOM)";
    return name;
}

void DecodeTextAppend(std::string_view body, TextEncoding encoding, std::u16string& out,
                      DecodeProblems* problems, std::size_t base, Cp932Choices* choices) {
    switch (encoding) {
        case TextEncoding::Cp932:
            DecodeCp932Append(body, out, problems, base, choices);
            return;
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom:
            DecodeUtf8Lenient(body, base, out, problems);
            return;
        case TextEncoding::Utf16LeBom:
        case TextEncoding::Utf16BeBom:
            DecodeUtf16(body, encoding == TextEncoding::Utf16BeBom, base, out, problems);
            return;
    }
}

// Passes no Cp932Choices, so the duplicate codes a file used are not noted on this path.
std::u16string DecodeTextBody(std::string_view body, TextEncoding encoding,
                              DecodeProblems* problems, std::size_t base) {
    std::u16string text;
    DecodeTextAppend(body, encoding, text, problems, base);
    return text;
}

std::u16string DecodeText(std::string_view bytes, TextEncoding encoding, DecodeProblems* problems,
                          Cp932Choices* choices) {
    const std::string_view mark = ByteOrderMark(encoding);
    // A missing mark is no error: decoding then starts at the first byte. Passing bom as the base
    // keeps offsets relative to bytes, so a problem 5 bytes into a UTF-8 body after its mark is
    // reported at 8.
    const std::size_t bom = StartsWith(bytes, mark) ? mark.size() : 0;
    std::u16string text;
    DecodeTextAppend(bytes.substr(bom), encoding, text, problems, bom, choices);
    return text;
}

void EncodeTextAppend(std::u16string_view text, TextEncoding encoding, std::string& out,
                      std::size_t* unmappable, const Cp932Choices* choices) {
    // A local count lets the encoders run the same way when the caller passes no unmappable.
    std::size_t lost = 0;
    switch (encoding) {
        case TextEncoding::Cp932:
            EncodeCp932Append(text, out, &lost, choices);
            break;
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom:
            lost = LoneSurrogates(text);
            EncodeUtf8Append(text, out);
            break;
        case TextEncoding::Utf16LeBom:
        case TextEncoding::Utf16BeBom:
            EncodeUtf16(text, encoding == TextEncoding::Utf16BeBom, out, &lost);
            break;
    }
    if (unmappable) *unmappable += lost;
}

std::string EncodeTextBody(std::u16string_view text, TextEncoding encoding,
                           std::size_t* unmappable) {
    // EncodeTextAppend adds to the count, so it has to start from zero here.
    if (unmappable) *unmappable = 0;
    std::string out;
    EncodeTextAppend(text, encoding, out, unmappable);
    return out;
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding, std::size_t* unmappable,
                       const Cp932Choices* choices) {
    std::string out(ByteOrderMark(encoding));
    if (unmappable) *unmappable = 0;
    EncodeTextAppend(text, encoding, out, unmappable, choices);
    return out;
}

}  // namespace sorivant
