#include "analysis/SentenceRegisters.h"

#include "analysis/RegisterCues.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace sorivant::analysis {
namespace {

// What a sentence's own words say of its register; kNone where they say
// nothing, kLeansWritten where they only look like report or narration.
enum class Cue { kNone, kLeansWritten, kWritten, kCasual, kPolite, kFormal };

struct Sentence {
    std::size_t parent;  // the quotation it stands in; kOutside for none
    std::vector<const Morpheme*> words;
    Cue cue = Cue::kNone;
    int lean = 0;       // for a sentence without a marker: its WrittenLean
    bool term = false;  // a quotation of a mere term, read with the sentence quoting it
    bool quotesTerm = false, quotesSpeech = false;
    Register reg = kCasual;
};

// A lean this strong decides an unmarked sentence whatever its neighbours say.
constexpr int kDecidingLean = 5;

constexpr std::size_t kOutside = static_cast<std::size_t>(-1);

bool IsStop(char16_t c) { return c == u'。' || c == u'！' || c == u'？'; }
bool Opens(char16_t c) { return c == u'「' || c == u'『'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }

// The first sentence of a quotation: where it opens.
std::size_t FirstOfQuote(const std::vector<std::size_t>& quoteOf, std::size_t quote) {
    return static_cast<std::size_t>(std::find(quoteOf.begin(), quoteOf.end(), quote) -
                                    quoteOf.begin());
}
bool Closes(char16_t c) { return c == u'」' || c == u'』'; }

bool Base(const Morpheme& m, std::initializer_list<std::string_view> bases) {
    return std::find(bases.begin(), bases.end(), m.base) != bases.end();
}

bool Formal(const Morpheme& m, const Morpheme* next) {
    if (m.pos2 == "サ変接続" && Base(m, {"拝見", "拝読", "拝借", "拝聴"})) return true;
    if (m.pos1 != "動詞" && m.pos1 != "助動詞") return false;  // ござる is both
    if (Base(m, {"ござる", "いたす", "致す", "伺う", "うかがう", "いただく", "頂く", "いただける",
                 "頂ける", "申す", "申し上げる", "存じる", "存ずる", "承る", "差し上げる", "参る",
                 "恐れ入る"}))
        return true;
    return Base(m, {"おる"}) && next != nullptr && next->base == "ます";
}

// 見よ, 考えよ: a vowel-stem verb's imperative in writing.
bool WrittenImperative(const Morpheme& m, const Morpheme* prev) {
    return m.pos2 == "終助詞" && m.base == "よ" && prev != nullptr && prev->pos1 == "動詞" &&
           prev->ctype == "一段" && prev->cform == "連用形";
}

// last: m ends the sentence's words; endsAfter: so does the word after m, or
// only final particles follow it.
bool Casual(const Morpheme& m, std::u16string_view surface, const Morpheme* prev,
            const Morpheme* next, bool last, bool first, bool endsAfter) {
    // か alone asks in every register (ますか, だろうか); the other final particles are
    // spoken, but for the よ of a written imperative IPAdic reads apart (してみよ).
    if (m.pos2 == "終助詞" && m.base != "か" && !WrittenImperative(m, prev)) return true;
    if (m.pos2 == "副助詞／並立助詞／終助詞" && last && m.base != "か") return true;
    // An interjection stands first or apart (ほら、ねえ！), not in a clause.
    // IPAdic takes some words in Latin letters for interjections (input, x).
    if (m.pos1 == "感動詞" && (first || last) && !HasLatin(surface)) return true;
    if (surface == u"！" || surface == u"？") return true;
    if (m.pos1 == "助動詞" && m.base == "じゃん") return true;
    if (m.pos1 == "名詞" && m.pos2 == "代名詞" &&
        Base(m, {"俺", "おれ", "オレ", "あたし", "お前", "おまえ", "あんた"}))
        return true;
    if (m.pos1 == "動詞" && m.pos2 == "非自立" &&
        Base(m, {"ちゃう", "じゃう", "てる", "でる", "とく", "どく", "ちまう", "じまう"}))
        return true;
    // では, ては, けれど and と said short; not the って IPAdic reads into したがって.
    if (m.pos1 == "助詞" && Base(m, {"じゃ", "ちゃ", "けど", "って"}) &&
        !(m.base == "って" && prev != nullptr && prev->pos1 == "助詞"))
        return true;
    if (m.cform.find("縮約") != std::string_view::npos) return true;  // なきゃ, ちゃ
    if (m.pos2 == "非自立" && surface == u"ん" && next != nullptr && next->ctype == "特殊・ダ")
        return true;
    // ください asks in every register; PlainRequest tells which.
    if (m.cform.starts_with("命令") && m.cform != "命令ｙｏ" &&
        !Base(m, {"くださる", "下さる", "いらっしゃる"}))
        return true;
    // An invitation ends its sentence (行こう。行こうよ); しようとする only intends.
    return m.cform == "未然ウ接続" && next != nullptr && Base(*next, {"う", "よう"}) && endsAfter;
}

bool Written(const Morpheme& m, std::u16string_view surface, const Morpheme* next) {
    return (m.ctype == "特殊・ダ" && m.cform == "連用形" && next != nullptr &&
            next->base == "ある") ||
           (m.ctype == "特殊・ヌ" &&
            (surface == u"ず" || surface == u"ずに" || surface == u"ね")) ||
           (m.pos1 == "助動詞" && m.base == "べし") || m.cform == "命令ｙｏ";
}

// ください after a verb's て (待ってください, not お待ちください): a request
// that speech makes to a friend as well.
bool PlainRequest(const Sentence& s, std::size_t i) {
    return i > 0 && s.words[i - 1]->pos1 == "助詞" && Base(*s.words[i - 1], {"て", "で"});
}

// Who a request is made to shows in its words, not in a final particle
// (お大事にしてくださいね is said to a patient).
bool SaidToAFriend(const Sentence& s) {
    for (std::size_t i = 0; i < s.words.size(); ++i) {
        const Morpheme& m = *s.words[i];
        const bool first = i == 0 || s.words[i - 1]->pos1 == "記号";
        if (SpokenWord(m) || (m.pos1 == "感動詞" && first) ||
            (m.pos2 == "代名詞" && Base(m, {"俺", "おれ", "お前", "おまえ", "あんた"})))
            return true;
    }
    return false;
}

Cue ReadCue(const ReadLine& line, Sentence& s) {
    bool casual = false, written = false, polite = false, guess = false, request = false;
    for (std::size_t i = 0; i < s.words.size(); ++i) {
        const Morpheme& m = *s.words[i];
        const Morpheme* next = i + 1 < s.words.size() ? s.words[i + 1] : nullptr;
        const bool final = next == nullptr || next->pos1 == "記号";
        const std::u16string_view surface = line.text.substr(m.start, m.end - m.start);
        if (Formal(m, next)) return Cue::kFormal;
        if (m.pos1 == "助動詞" && m.base == "です" && m.cform.starts_with("未然"))
            guess = true;  // でしょ, でしょう: speech guesses with it too
        else if ((m.pos1 == "助動詞" && Base(m, {"です", "ます"})) ||
                 (m.pos1 == "動詞" && Base(m, {"いらっしゃる"})))
            polite = true;
        else if (m.pos1 == "動詞" && Base(m, {"くださる", "下さる"}))
            (PlainRequest(s, i) ? request : polite) = true;
        const Morpheme* after = i + 2 < s.words.size() ? s.words[i + 2] : nullptr;
        const bool endsAfter = next != nullptr && (after == nullptr || after->pos1 == "記号" ||
                                                   after->pos2 == "終助詞");
        const bool first = i == 0 || s.words[i - 1]->pos1 == "記号";
        const Morpheme* prev = i > 0 ? s.words[i - 1] : nullptr;
        casual = casual || Casual(m, surface, prev, next, final, first, endsAfter);
        written = written || WrittenImperative(m, prev);
        written = written || Written(m, surface, next);
    }
    if (polite) return Cue::kPolite;
    if (request) return SaidToAFriend(s) ? Cue::kCasual : Cue::kPolite;
    if (casual) return Cue::kCasual;
    if (guess) return Cue::kPolite;
    if (written) return Cue::kWritten;
    s.lean = WrittenLean({line.text, s.words, s.parent != kOutside, s.quotesTerm, s.quotesSpeech});
    return s.lean > 0 ? Cue::kLeansWritten : Cue::kNone;
}

bool Term(const Sentence& s) {
    return std::all_of(s.words.begin(), s.words.end(), [](const Morpheme* m) {
        return m->pos1 == "名詞" || m->pos1 == "記号" || m->pos1 == "接頭詞";
    });
}

Register Of(Cue cue) {
    switch (cue) {
        case Cue::kFormal:
            return kFormal;
        case Cue::kPolite:
            return kPolite;
        case Cue::kCasual:
            return kCasual;
        case Cue::kWritten:
        case Cue::kLeansWritten:
            return kWritten;
        case Cue::kNone:
            break;
    }
    return kCasual;
}

bool Marked(Cue cue) { return cue != Cue::kNone && cue != Cue::kLeansWritten; }

}  // namespace

std::vector<Register> SentenceRegisters(const ReadLine& line) {
    const std::u16string_view text = line.text;
    std::vector<std::size_t> at(text.size());
    std::vector<Sentence> sentences{{kOutside, {}}};
    std::vector<std::size_t> open;  // the sentence each open quotation was entered from
    std::vector<std::size_t> openQuotes;
    // Each quotation: whether it is someone's words (「…」と言った, or a line
    // of dialogue on its own) rather than a term or an emphasis inside the
    // sentence (「しない」点に注意, 『吾輩は猫である』を読む).
    std::vector<bool> said;
    std::vector<std::size_t> quoteOf{kOutside}, startOf{0};  // per sentence
    std::size_t current = 0;
    const auto startsItsSentence = [&](std::size_t parent, std::size_t opening) {
        for (std::size_t k = startOf[parent]; k < opening; ++k)
            if (at[k] == parent && !IsBlank(text[k]) && !Opens(text[k]) && !Closes(text[k]))
                return false;
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        at[i] = current;
        if (Opens(c)) {
            open.push_back(current);
            openQuotes.push_back(said.size());
            said.push_back(true);
            sentences.push_back({current, {}});
            quoteOf.push_back(openQuotes.back());
            startOf.push_back(i);
            current = sentences.size() - 1;
        } else if (Closes(c) && !open.empty()) {
            at[i] = current = open.back();
            std::size_t next = i + 1;
            while (next < text.size() && IsBlank(text[next])) ++next;
            const char16_t after = next < text.size() ? text[next] : u'\n';
            const std::size_t quote = openQuotes.back();
            const std::size_t opening = startOf[FirstOfQuote(quoteOf, quote)];
            said[quote] = after == u'と' || after == u'っ' ||
                          ((after == u'\n' || IsStop(after) || Opens(after) || Closes(after)) &&
                           startsItsSentence(current, opening));
            open.pop_back();
            openQuotes.pop_back();
        } else if (IsStop(c) && (i + 1 == text.size() || !IsStop(text[i + 1]))) {
            sentences.push_back({sentences[current].parent, {}});
            quoteOf.push_back(quoteOf[current]);
            startOf.push_back(i + 1);
            current = sentences.size() - 1;
        }
    }
    for (const Morpheme& m : line.morphemes)
        if (m.start < text.size()) sentences[at[m.start]].words.push_back(&m);
    // A quotation of a mere term (「保存」を押す), or one inside the sentence
    // that no one says, is read with the sentence that quotes it.
    for (std::size_t i = sentences.size(); i-- > 0;) {
        Sentence& s = sentences[i];
        if (s.parent == kOutside || s.words.empty()) continue;
        if (said[quoteOf[i]] && !Term(s)) {
            sentences[s.parent].quotesSpeech = true;
            continue;
        }
        auto& into = sentences[s.parent].words;
        into.insert(into.end(), s.words.begin(), s.words.end());
        std::sort(into.begin(), into.end(),
                  [](const Morpheme* a, const Morpheme* b) { return a->start < b->start; });
        s.term = true;
        sentences[s.parent].quotesTerm = true;
    }
    for (Sentence& s : sentences) s.cue = ReadCue(line, s);

    // An unmarked sentence reads as the nearest marked one at its level, the
    // earlier on a tie: one pass each way over the sentences of each level.
    std::vector<std::size_t> before(sentences.size(), kOutside), after(sentences.size(), kOutside);
    std::vector<std::pair<std::size_t, std::size_t>> lastMarked;  // level → sentence
    const auto pass = [&](auto first, auto last, std::vector<std::size_t>& nearest) {
        lastMarked.clear();
        for (auto i = first; i != last; ++i) {
            const std::size_t parent = sentences[*i].parent;
            auto level = std::find_if(lastMarked.begin(), lastMarked.end(),
                                      [&](const auto& l) { return l.first == parent; });
            if (level != lastMarked.end()) nearest[*i] = level->second;
            if (!Marked(sentences[*i].cue)) continue;
            if (level == lastMarked.end())
                lastMarked.emplace_back(parent, *i);
            else
                level->second = *i;
        }
    };
    std::vector<std::size_t> order(sentences.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    pass(order.begin(), order.end(), before);
    pass(order.rbegin(), order.rend(), after);
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        Sentence& s = sentences[i];
        std::size_t from = i;
        if (!Marked(s.cue) && !s.words.empty() && std::abs(s.lean) < kDecidingLean) {
            const std::size_t b = before[i], a = after[i];
            if (b != kOutside && (a == kOutside || i - b <= a - i))
                from = b;
            else if (a != kOutside)
                from = a;
        }
        if (s.term)
            s.reg = sentences[s.parent].reg;
        else
            s.reg = Of(sentences[from].cue);
    }
    std::vector<Register> out(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = sentences[at[i]].reg;
    return out;
}

}  // namespace sorivant::analysis
