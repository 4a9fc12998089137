/*
 * Scores a sentence by adding up fixed weights. Gather walks its words once and boils them down to
 * Facts; WrittenLean runs the tests of kCues on those and sums the weights of the ones that hold.
 * The tests see flags and counts but no words, so a new cue may first need a new fact. The word
 * lists are merged into one map from base form to class bits, which Gather and SpokenWord share.
 * Everything rests on IPAdic's names and base forms as MorphemeReader delivers them, after its
 * splits and corrections.
 */
#include "analysis/RegisterCues.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>

namespace sorivant::analysis {
namespace {

// Comparing base forms catches inflected words: the さ of される matches する. The match is exact, so
// another spelling needs its own entry.
bool Base(const Morpheme& m, std::initializer_list<std::string_view> bases) {
    return std::find(bases.begin(), bases.end(), m.base) != bases.end();
}

// 々 lies outside both ranges, so 様々 counts as one kanji in two letters. Characters beyond 16 bits
// arrive as surrogate halves and are not counted either.
bool Kanji(char16_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }

// Accepts null, so callers can pass the word after the last one without a test of their own.
bool Particle(const Morpheme* m, std::initializer_list<std::string_view> bases) {
    return m != nullptr && m->pos1 == "助詞" && Base(*m, bases);
}

// Words that say something of a register, by the base form IPAdic gives;
// one look-up a word.
enum WordClass : std::uint16_t {
    // The people narration speaks of and the bodies reports do; a speaker
    // names them otherwise.
    kThirdPerson = 1 << 0,
    kManual = 1 << 1,       // what manuals and screens speak of (nouns)
    kReport = 1 << 2,       // words of reports and essays speech seldom says (nouns, adverbs)
    kWrittenVerb = 1 << 3,  // verbs speech says otherwise (行う for する, 用いる for 使う)
    kStoryDay = 1 << 4,     // 翌日, 翌朝: the time a story tells of
    kSpokenAdverb = 1 << 5,
    kSpokenNoun = 1 << 6,   // and pronouns, family terms said to someone
    kSpeakersDay = 1 << 7,  // 昨日, 明日, さっき: time told from the speaker's day
};

// One bit with its words. ClassOf turns these lists round, from word to bits.
struct ClassWords {
    WordClass cls;
    std::initializer_list<std::string_view> words;
};

// clang-format off
const ClassWords kClassWords[] = {
    {kThirdPerson, {"彼", "彼女", "彼ら", "男", "女", "少年", "少女", "老人", "青年", "老婆", "人々",
                    "住民", "市民", "関係者", "専門家", "警察", "政府", "首相", "市", "県", "国",
                    "町", "同社", "当局", "委員会", "人間", "我々"}},
    {kManual, {"ファイル", "フォルダ", "フォルダー", "ディレクトリ", "ログ", "画面", "項目", "値",
               "既定", "引数", "ボタン", "メニュー", "オプション", "コマンド", "形式", "データ",
               "ウィンドウ", "機能", "ユーザー", "システム", "パス", "キー", "文字列", "一覧", "欄",
               "行", "タブ", "アイコン", "出力", "入力", "改行", "行末", "行頭", "空白", "文字",
               "変数", "関数", "エラー", "警告", "引用符"}},
    {kReport, {"様々", "さまざま", "各地", "一部", "全国", "依然", "一方", "大幅", "今後", "昨年",
               "前年", "同日", "見込み", "見通し", "方針", "課題", "影響", "対策", "状況", "傾向",
               "割合", "多数", "半数", "過半数", "地域", "社会"}},
    {kWrittenVerb, {"行う", "行なう", "用いる", "述べる", "示す", "有する", "生じる", "除く",
                    "異なる", "伴う", "及ぼす", "要する", "記す", "至る", "得る", "図る", "求める",
                    "与える", "満たす", "含む", "基づく"}},
    {kStoryDay, {"翌日", "翌朝", "翌晩", "翌年"}},
    {kSpeakersDay, {"昨日", "きのう", "今日", "きょう", "明日", "あした", "あす", "さっき",
                    "今朝", "今夜", "今晩", "来週", "先週", "今度", "明後日", "あさって",
                    "一昨日", "おととい"}},
    {kSpokenAdverb, {"やっぱり", "やっぱ", "めっちゃ", "ちゃんと", "全然", "ほんとに", "とっても",
                     "ちょっと", "すっごく", "いっぱい", "あんまり", "なんか"}},
    {kSpokenNoun, {"マジ", "ほんと", "あいつ", "こいつ", "そいつ", "お母さん", "お父さん",
                   "お兄ちゃん", "お姉ちゃん", "おばあちゃん", "おじいちゃん", "母さん", "父さん",
                   "ママ", "パパ", "うち", "みんな", "あとで"}},
};
// clang-format on

std::uint16_t ClassOf(const Morpheme& m) {
    // Built on the first call. The keys view string literals, which last as long as the program,
    // and |= lets a word that stands in two lists carry both bits.
    static const std::unordered_map<std::string_view, std::uint16_t> classes = [] {
        std::unordered_map<std::string_view, std::uint16_t> map;
        for (const ClassWords& list : kClassWords)
            for (const std::string_view word : list.words) map[word] |= list.cls;
        return map;
    }();
    // A word without a base form, as MeCab may give for one it does not know, belongs to no class.
    if (m.base.empty()) return 0;
    const auto it = classes.find(m.base);
    return it == classes.end() ? 0 : it->second;
}

// A class bit is not enough by itself: the part of speech must agree, so that a listed form IPAdic
// reads as some other kind of word does not count.
bool SpokenWord(const Morpheme& m, std::uint16_t cls) {
    if (m.pos1 == "副詞" && (cls & kSpokenAdverb) != 0) return true;
    if (m.pos1 == "名詞" && (cls & kSpokenNoun) != 0) return true;
    // The form matters here: すごく before another word counts, すごい by itself does not.
    if (m.pos1 == "形容詞" && m.cform == "連用テ接続" && Base(m, {"すごい", "すっごい"}))
        return true;  // すごくおいしい
    // いい where prose writes よい, みたい for ようだ, っぽい, ちゃん and くん after a name,
    // らしい for とみられる.
    if (m.pos1 == "形容詞" && Base(m, {"いい", "っぽい"})) return true;
    if (m.pos1 == "助動詞" && m.base == "らしい") return true;
    // The subdivision limits these to dependent nouns and suffixes, as in 花ちゃん.
    return m.pos1 == "名詞" && (m.pos2 == "非自立" || m.pos2 == "接尾") &&
           Base(m, {"みたい", "ちゃん", "くん"});
}

// What the cues are tested on, gathered in one pass over the sentence.
struct Facts {
    // Counted in UTF-16 units over the words that are not 記号, so a surrogate pair counts as two.
    std::size_t letters = 0, kanji = 0;  // not counting punctuation
    bool comma = false, latin = false, number = false, prefix = false;
    // Occurrences, not different words: the same noun twice makes two.
    int sahenNouns = 0;
    bool sahenVerb = false, passive = false;
    bool thirdPerson = false, reportSuffix = false, manualWord = false, writtenVerb = false,
         reportWord = false, storyTime = false, speakersDay = false;
    bool nominal = false;      // こと, もの made nouns of a clause
    bool essayEnding = false;  // だろうか, ではない(か), のだ(ろう)
    bool past = false, noun = false;
    // Both can hold in one sentence with two such verbs, and their weights then add up to +3.
    bool teiru = false, teita = false;  // ～ている, ～ていた said in full, as speech seldom does
    int spoken = 0;
    bool firstPerson = false;    // 僕, 君
    bool requestEnding = false;  // 消して。 見せて。
    bool karaReason = false;     // 遅いから: prose gives its reasons with ので, ため
    bool souEnding = false;      // 遅刻しそう。 without だ
    bool quoted = false, quotesTerm = false, quotesSpeech = false;
};

Facts Gather(const SentenceWords& s) {
    Facts f;
    f.quoted = s.quoted;
    f.quotesTerm = s.quotesTerm;
    f.quotesSpeech = s.quotesSpeech;
    // These two pass over 記号, so a closing 。 does not hide how the sentence ends.
    const Morpheme* last = nullptr;
    const Morpheme* beforeLast = nullptr;
    for (std::size_t i = 0; i < s.words.size(); ++i) {
        const Morpheme& m = *s.words[i];
        // The very next entry, even when it is 記号: a comma between 彼 and は keeps them from being
        // read as a pair.
        const Morpheme* next = i + 1 < s.words.size() ? s.words[i + 1] : nullptr;
        const std::u16string_view surface = s.line.substr(m.start, m.end - m.start);
        const std::uint16_t cls = ClassOf(m);
        if (m.pos1 == "記号") {
            f.comma = f.comma || surface == u"、" || surface == u"，";
            // IPAdic files single letters of the alphabet under 記号, so they are looked for here
            // too. They set the fact but add nothing to the length.
            f.latin = f.latin || HasLatin(surface);
            continue;
        }
        f.letters += surface.size();
        f.kanji += static_cast<std::size_t>(std::count_if(surface.begin(), surface.end(), Kanji));
        f.latin = f.latin || HasLatin(surface);
        f.number = f.number || m.pos2 == "数";
        f.prefix =
            f.prefix || (m.pos1 == "接頭詞" && Base(m, {"約", "各", "同", "全", "計", "前", "元"}));
        // 使用される reads as 使用, さ, れる. The さ has the base する and sets sahenVerb, and れる sets passive
        // just below, so the phrase earns +1 twice.
        if (m.pos2 == "サ変接続") {
            ++f.sahenNouns;
            f.sahenVerb = f.sahenVerb || (next != nullptr && next->pos1 == "動詞" &&
                                          Base(*next, {"する", "できる", "させる", "される"}));
        }
        f.passive =
            f.passive || (m.pos1 == "動詞" && m.pos2 == "接尾" && Base(m, {"れる", "られる"}));
        // The particle makes the word a subject or topic: 彼は and 彼が count, 彼の and 彼を do not.
        if (m.pos1 == "名詞" && Particle(next, {"は", "が"})) {
            f.thirdPerson = f.thirdPerson || (cls & kThirdPerson) != 0;
        }
        f.reportSuffix =
            f.reportSuffix || (m.pos1 == "名詞" && m.pos2 == "接尾" &&
                               Base(m, {"率", "数", "化", "性", "者", "額", "量", "費", "層", "局",
                                        "省", "庁", "界", "員", "策", "社", "氏"}));
        f.manualWord = f.manualWord || (m.pos1 == "名詞" && (cls & kManual) != 0);
        f.writtenVerb = f.writtenVerb || (m.pos1 == "動詞" && (cls & kWrittenVerb) != 0);
        f.reportWord =
            f.reportWord || ((m.pos1 == "名詞" || m.pos1 == "副詞") && (cls & kReport) != 0);
        // その日, その夜, 翌朝: the time a story tells of.
        f.speakersDay = f.speakersDay || (m.pos1 == "名詞" && (cls & kSpeakersDay) != 0);
        // The noun must follow その directly: その夜 counts, その長い夜 does not.
        f.storyTime = f.storyTime || (cls & kStoryDay) != 0 ||
                      (m.base == "その" && next != nullptr && next->pos1 == "名詞" &&
                       Base(*next, {"日", "夜", "朝", "晩", "夏", "冬", "春", "秋", "年"}));
        // The subdivision keeps out the から of a starting point, as in 東京から, which IPAdic calls
        // 格助詞.
        f.karaReason = f.karaReason || (m.pos2 == "接続助詞" && m.base == "から");
        f.nominal =
            f.nominal || (m.pos1 == "名詞" && m.pos2 == "非自立" && Base(m, {"こと", "もの"}));
        // In ではない the で is a form of だ, and the は after it is enough for the first test. だろうか is
        // three words, だろ, う and か, so the second looks two ahead and checks the bounds first; だろう
        // without か does not count.
        if (m.ctype == "特殊・ダ" && (Particle(next, {"は"}) ||
                                      (next != nullptr && next->base == "う" &&
                                       i + 2 < s.words.size() && Particle(s.words[i + 2], {"か"}))))
            f.essayEnding = true;  // ではない, だろうか
        // 食べている sets teiru; 食べていた sets teita instead, because た follows. The short 食べてる has the
        // base てる in IPAdic and sets neither.
        if (m.pos1 == "動詞" && m.pos2 == "非自立" && m.base == "いる" && i > 0 &&
            Particle(s.words[i - 1], {"て", "で"})) {
            const bool past = next != nullptr && next->ctype == "特殊・タ";
            f.teita = f.teita || past;
            f.teiru = f.teiru || !past;
        }
        // A count, but its cue asks only whether it is above zero, so three such words weigh the
        // same −3 as one.
        if (SpokenWord(m, cls)) ++f.spoken;
        f.firstPerson =
            f.firstPerson || (m.pos2 == "代名詞" && Base(m, {"僕", "ぼく", "ボク", "君", "きみ"}));
        beforeLast = last;
        last = &m;
    }
    // Null when the sentence has no words or nothing but 記号; the facts about its ending then stay
    // false.
    if (last != nullptr) {
        // The type 特殊・タ also covers the だ of 飲んだ.
        f.past = last->ctype == "特殊・タ";
        // Suffixes are not excluded, so the そう of 遅刻しそう, a 名詞 to IPAdic, sets this as well as
        // souEnding: +1 and −2 leave −1.
        f.noun = last->pos1 == "名詞" && last->pos2 != "代名詞" && last->pos2 != "非自立" &&
                 last->pos2 != "形容動詞語幹";
        f.souEnding = last->pos2 == "接尾" && last->base == "そう";
        // A request said short ends in the て of a verb: 消して, 見せて.
        f.requestEnding = last->pos1 == "助詞" && last->pos2 == "接続助詞" &&
                          Base(*last, {"て", "で"}) && beforeLast != nullptr &&
                          beforeLast->pos1 == "動詞";
    }
    return f;
}

// The tests are lambdas without captures, which turn into plain function pointers and let the
// table be constexpr.
struct Cue {
    std::string_view what;
    // Weights of overlapping cues add up. By length alone, 6 letters give −3, 10 give −2, 15 to 17
    // nothing, 20 give +1 and 25 give +3; kanji in 60 % of the letters earns +2. The shares are
    // compared by multiplying, so nothing is rounded: 4 kanji in 10 letters is 400 against 400 and
    // reaches 40 %.
    int weight;  // towards written prose when above zero, towards speech below
    bool (*holds)(const Facts&);
};

// The cues. Length and kanji weigh most: speech comes in short, kana-heavy
// sentences; reports, manuals and essays in long ones dense with kanji and
// Sino-Japanese terms.
constexpr Cue kCues[] = {
    {"25 letters or more", +3, [](const Facts& f) { return f.letters >= 25; }},
    {"18 to 24 letters", +1, [](const Facts& f) { return f.letters >= 18 && f.letters < 25; }},
    {"14 letters or fewer", -2, [](const Facts& f) { return f.letters <= 14; }},
    {"8 letters or fewer", -1, [](const Facts& f) { return f.letters <= 8; }},
    {"kanji in 40 % of letters", +1,
     [](const Facts& f) { return f.kanji * 100 >= f.letters * 40; }},
    {"kanji in 55 % of letters", +1,
     [](const Facts& f) { return f.kanji * 100 >= f.letters * 55; }},
    {"kanji in under 15 % of letters", -1,
     [](const Facts& f) { return f.kanji * 100 < f.letters * 15; }},
    {"a comma in 14 letters or more", +1,
     [](const Facts& f) { return f.comma && f.letters >= 14; }},
    {"a term in Latin letters", +3, [](const Facts& f) { return f.latin; }},
    {"a number", +1, [](const Facts& f) { return f.number; }},
    {"約, 各, 同…", +2, [](const Facts& f) { return f.prefix; }},
    {"a Sino-Japanese verb (記載する, 使用される)", +1, [](const Facts& f) { return f.sahenVerb; }},
    {"two Sino-Japanese nouns", +2, [](const Facts& f) { return f.sahenNouns >= 2; }},
    {"a report's suffix (投票率, 無償化, 関係者)", +2,
     [](const Facts& f) { return f.reportSuffix; }},
    {"the passive", +1, [](const Facts& f) { return f.passive; }},
    {"彼, 彼女, 男, 老人, 警察, 政府… as the subject", +3,
     [](const Facts& f) { return f.thirdPerson; }},
    {"a word of manuals (ファイル, 画面, 項目, 既定)", +2,
     [](const Facts& f) { return f.manualWord; }},
    {"a verb of writing (行う, 用いる, 異なる)", +3, [](const Facts& f) { return f.writtenVerb; }},
    {"a word of reports (様々, 影響, 今後, 方針)", +2, [](const Facts& f) { return f.reportWord; }},
    {"こと, もの", +1, [](const Facts& f) { return f.nominal; }},
    {"ではない, だろうか", +3, [](const Facts& f) { return f.essayEnding; }},
    {"ending in a noun", +1, [](const Facts& f) { return f.noun; }},
    {"the past, told outside quotations", +1, [](const Facts& f) { return f.past && !f.quoted; }},
    {"その日, その夜, 翌朝", +2, [](const Facts& f) { return f.storyTime; }},
    {"昨日, 明日, さっき: the speaker's day", -2, [](const Facts& f) { return f.speakersDay; }},
    {"～ている said in full", +1, [](const Facts& f) { return f.teiru; }},
    {"～ていた said in full", +2, [](const Facts& f) { return f.teita; }},
    {"a term quoted (「保存」を押す)", +3, [](const Facts& f) { return f.quotesTerm; }},
    {"quoting speech, in the past (「…」と母が尋ねた)", +3,
     [](const Facts& f) { return f.quotesSpeech && f.past; }},
    {"inside a quotation", -2, [](const Facts& f) { return f.quoted; }},
    {"a word of speech (すごく, やっぱ, お母さん)", -3,
     [](const Facts& f) { return f.spoken > 0; }},
    {"から giving a reason", -2, [](const Facts& f) { return f.karaReason; }},
    {"ending in そう (遅刻しそう)", -2, [](const Facts& f) { return f.souEnding; }},
    {"僕, 君", -2, [](const Facts& f) { return f.firstPerson; }},
    {"a request said short (消して)", -4, [](const Facts& f) { return f.requestEnding; }},
};

}  // namespace

// Plain a to z and A to Z; full-width and accented letters do not count.
bool HasLatin(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

// For callers without the class bits at hand. Gather has them already and calls the other
// overload, which saves a second look-up.
bool SpokenWord(const Morpheme& m) { return SpokenWord(m, ClassOf(m)); }

// 彼は画面を見ていた。 has 9 letters, 4 of them kanji: −2 for length, +1 for kanji, +3 for 彼は, +2 for 画面, +1
// for the past and +2 for ていた make 7. 消して。 has 3 letters and gets −2, −1 and −4, so −7.
int WrittenLean(const SentenceWords& sentence) {
    const Facts facts = Gather(sentence);
    // With no letters, both kanji cues would hold as 0 >= 0, and so would both cues for short
    // sentences, giving a score to bare punctuation.
    if (facts.letters == 0) return 0;
    int lean = 0;
    for (const Cue& cue : kCues)
        if (cue.holds(facts)) lean += cue.weight;
    return lean;
}

}  // namespace sorivant::analysis
