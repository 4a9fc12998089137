#include "analysis/WordRules.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/codecs/Utf8.h"

namespace sorivant::analysis {
namespace {

std::u16string U16(std::string_view utf8) { return DecodeUtf8(utf8).value_or(std::u16string{}); }

bool Hiragana(char16_t c) { return c >= u'\u3041' && c <= u'\u3096'; }
bool Kanji(char16_t c) {
    return (c >= u'\u3400' && c <= u'\u9fff') || (c >= u'\uf900' && c <= u'\ufaff');
}

std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

std::u16string_view Surface(const ReadLine& line, const Morpheme& m) {
    return line.text.substr(m.start, m.end - m.start);
}

// Characters at the start of the surface that no form of the word changes:
// 用い of 用いる, あ of あれ (ある), 寒 of 寒く; 0 for する.
std::size_t StemLength(const Morpheme& m, std::u16string_view surface) {
    const std::u16string base = m.base.empty() ? std::u16string(surface) : U16(m.base);
    const std::size_t common = CommonPrefix(surface, base);
    std::size_t tail = 1;
    if (m.ctype.starts_with("サ変") || m.ctype.starts_with("サ行変格"))
        tail = base == u"する" || base == u"ずる" ? base.size() : 2;
    return base.size() > tail ? std::min(common, base.size() - tail) : 0;
}

// The first morpheme that ends after at; morphemes come in text order.
std::vector<Morpheme>::const_iterator FirstEndingAfter(const ReadLine& line, std::size_t at) {
    return std::partition_point(line.morphemes.begin(), line.morphemes.end(),
                                [at](const Morpheme& m) { return m.end <= at; });
}

const Morpheme* Cutting(const ReadLine& line, std::size_t edge) {
    const auto m = FirstEndingAfter(line, edge);
    return m != line.morphemes.end() && m->start < edge ? &*m : nullptr;
}

}  // namespace

bool ChangesInsideWord(const ReadLine& line, std::size_t start, std::u16string_view source,
                       std::u16string_view dialect) {
    const std::size_t p = CommonPrefix(source, dialect);
    std::size_t q = 0;
    while (q < source.size() - p && q < dialect.size() - p &&
           source[source.size() - 1 - q] == dialect[dialect.size() - 1 - q])
        ++q;
    const std::size_t end = start + source.size();
    for (const std::size_t edge : {start + p, end - q}) {
        const Morpheme* m = Cutting(line, edge);
        if (m == nullptr) continue;
        if (start <= m->start && m->end <= end) continue;  // the row rewrites the whole word
        const std::u16string_view surface = Surface(line, *m);
        const std::size_t offset = edge - m->start;
        const std::size_t stem = StemLength(*m, surface);
        if (m->Inflects() && offset >= stem) continue;
        // An adjective's く form said with う changes the stem's last kana too
        // (少なく → 少のう); a kanji (手早く → 手はよう) is never part of it.
        if (m->Adjective() && surface.ends_with(u'く') && offset + 1 == stem &&
            Hiragana(surface[offset]) && dialect.find(u'う') != std::u16string_view::npos)
            continue;
        return true;
    }
    return false;
}

namespace {

bool SamePos(std::string_view pos1, std::string_view pos2, const Morpheme& m) {
    // The first level decides; the second only among particles (格助詞 から
    // against 接続助詞 から), as nouns' second levels differ from word to word,
    // and for an auxiliary, which IPAdic does not subdivide, it names its
    // conjugation type (助動詞,特殊・ダ: the copula だ, not the past's).
    if (pos1.empty()) return true;
    if (pos1 != m.pos1) return false;
    if (pos2.empty()) return true;
    if (pos1 == "助詞") return pos2 == m.pos2;
    if (pos1 == "助動詞") return pos2 == m.ctype;
    return true;
}

bool InAliasGroup(std::u16string_view word) {
    for (const std::u16string_view w : {u"いい", u"よい", u"良い", u"善い", u"好い"})
        if (word == w) return true;
    return false;
}

bool SpelledAlike(std::u16string_view lemma, std::u16string_view base,
                  std::u16string_view surface) {
    if (lemma == base || lemma == surface) return true;
    return InAliasGroup(lemma) && (InAliasGroup(base) || InAliasGroup(surface));
}

// Godan verbs' dictionary ending to the e-row, for the potential verb (持つ → 持てる).
char16_t ToERow(char16_t c) {
    const std::u16string_view from = u"うくぐすつぬぶむる", to = u"えけげせてねべめれ";
    const std::size_t i = from.find(c);
    return i == std::u16string_view::npos ? u'\0' : to[i];
}

bool InOtherGuise(std::u16string_view lemma, std::string_view pos1, const Morpheme& m,
                  std::u16string_view base, std::u16string_view surface) {
    if (!pos1.empty() && pos1 == m.pos1 && base.size() > lemma.size() && base.ends_with(lemma)) {
        const char16_t headEnd = base[base.size() - lemma.size() - 1];
        // A part written apart (間|違う, 取り|扱う), not the stem of 用いる.
        if (Kanji(lemma[0]) || Hiragana(headEnd)) return true;
    }
    if (pos1 == "形容詞" && lemma.ends_with(u'い') && (m.pos1 == "副詞" || m.pos1 == "名詞") &&
        surface.size() == lemma.size() && surface.ends_with(u'く') &&
        surface.substr(0, surface.size() - 1) == lemma.substr(0, lemma.size() - 1))
        return true;
    if (pos1 == "動詞" && m.pos1 == "動詞" && !lemma.empty() && ToERow(lemma.back()) != u'\0') {
        std::u16string potential(lemma.substr(0, lemma.size() - 1));
        potential += ToERow(lemma.back());
        potential += u'る';
        if (base == potential) return true;
    }
    return false;
}

std::u16string Katakana(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (Hiragana(c)) c = static_cast<char16_t>(c + 0x60);
    return out;
}

// The reading of the word's base form: its surface's reading with the
// inflected end put back as the base writes it (居 イ → 居る イル).
std::u16string BaseReading(const Morpheme& m, std::u16string_view base,
                           std::u16string_view surface) {
    const std::u16string reading = U16(m.reading);
    const std::size_t common = CommonPrefix(surface, base);
    const std::size_t changed = surface.size() - common;
    if (reading.empty() || changed > reading.size()) return {};
    return reading.substr(0, reading.size() - changed) + Katakana(base.substr(common));
}

}  // namespace

bool IsRowWord(const ReadLine& line, std::size_t start, std::size_t end, const RowWord& row,
               std::u16string_view lemmaReading) {
    const std::u16string_view lemma = row.lemma;
    if (lemma.empty()) return true;
    const std::string_view pos1 = row.pos1, pos2 = row.pos2;
    const auto first = FirstEndingAfter(line, start);
    // A word of function words IPAdic reads as a run of them (だって as
    // だ + って) is still the row's; not so a noun's (ので as の + で).
    if (first != line.morphemes.end() && (first->pos1 == "助動詞" || first->pos1 == "助詞")) {
        std::u16string joined;
        for (auto it = first; it != line.morphemes.end() && it->start < end; ++it) {
            joined += Surface(line, *it);
            if (it != first && joined == lemma) return true;
            if (joined.size() >= lemma.size()) break;
        }
    }
    for (auto it = first; it != line.morphemes.end(); ++it) {
        const Morpheme& m = *it;
        if (m.start >= end) break;
        const std::u16string_view surface = Surface(line, m);
        const std::u16string base = m.base.empty() ? std::u16string(surface) : U16(m.base);
        const bool samePos = SamePos(pos1, pos2, m);
        if (samePos && SpelledAlike(lemma, base, surface)) return true;
        // A part of a unit the row map reads whole (ちょっとした 連体詞).
        if (!m.unitBase.empty() && (pos1.empty() || pos1 == m.unitPos1) && lemma == U16(m.unitBase))
            return true;
        if (InOtherGuise(lemma, pos1, m, base, surface)) return true;
        if (samePos && !lemmaReading.empty() && BaseReading(m, base, surface) == lemmaReading)
            return true;
    }
    return false;
}

}  // namespace sorivant::analysis
