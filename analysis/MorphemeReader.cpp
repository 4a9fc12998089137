/*
 * Turns a line of UTF-16 into words placed on that same line. The first use loads one MeCab model
 * for the process, checks its charset and shares it, while each reader keeps its own tagger and
 * lattice. Read converts the line to UTF-8, records which unit every byte came from, lets MeCab
 * parse the bytes and maps the nodes back through that record. Some units are cut into parts on
 * their way into the result. A last pass corrects いい, which has to wait until the word after it is
 * in place.
 */
#include "analysis/MorphemeReader.h"

#include <mecab.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <iterator>

#include "analysis/AnalysisError.h"
#include "analysis/IpadicFolder.h"

namespace sorivant::analysis {
namespace {

// The folder is kept with the model so that both come from one search; a second search could give
// another folder if the environment had changed.
struct SharedModel {
    std::shared_ptr<MeCab::Model> model;
    std::string folder;
};

SharedModel Load() {
    SharedModel shared;
    shared.folder = FindIpadic().string();
    // The system's resource file may name another dictionary; an empty one
    // leaves only the folder given here.
    std::string program = "sorivant", d = "-d", r = "-r", rc = "/dev/null";
    // MeCab takes its options as a command line of mutable char*, so the texts are named strings
    // that outlive the call. The first entry stands for the program name and is not an option.
    std::array<char*, 5> argv{program.data(), d.data(), shared.folder.data(), r.data(), rc.data()};
    shared.model.reset(MeCab::createModel(static_cast<int>(argv.size()), argv.data()));
    if (!shared.model)
        throw AnalysisError(AnalyserProblem::MecabFailed,
                            shared.folder + ": " + MeCab::getLastError());
    const MeCab::DictionaryInfo* info = shared.model->dictionary_info();
    // A dictionary that names no charset gives an empty string, which the test below refuses.
    // Lower-casing lets UTF-8 and utf-8 both pass; the lambda takes unsigned char because tolower
    // is undefined for negative values.
    std::string charset = info != nullptr && info->charset != nullptr ? info->charset : "";
    std::transform(charset.begin(), charset.end(), charset.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (charset != "utf-8" && charset != "utf8")
        throw AnalysisError(AnalyserProblem::NotUtf8, shared.folder);
    return shared;
}

// The language guards the set-up of a local static, so readers made on several threads at once
// still share one load.
const SharedModel& Model() {
    // A failed load throws and is tried again by the next reader.
    static const SharedModel shared = Load();
    return shared;
}

// The fields of an IPAdic feature up to the reading: 品詞,細分類1,細分類2,細分類3,
// 活用型,活用形,原形,読み (the pronunciation after them is not needed), in one pass.
std::array<std::string_view, 8> Fields(const char* feature) {
    // 動詞,自立,*,*,一段,基本形,見る,ミル,ミル fills slots 0, 1, 4, 5, 6 and 7, leaves 2 and 3 empty and stops
    // before the ninth field. A feature with fewer fields leaves the later slots empty. The views
    // point into feature, so they live no longer than it does.
    std::array<std::string_view, 8> out{};
    if (feature == nullptr) return out;
    std::size_t i = 0;
    const char* from = feature;
    for (const char* p = feature;; ++p) {
        if (*p != ',' && *p != '\0') continue;
        const std::string_view field(from, static_cast<std::size_t>(p - from));
        out[i++] = field == "*" ? std::string_view{} : field;
        // The test on i keeps the next write inside the array when more fields follow.
        if (*p == '\0' || i == out.size()) break;
        from = p + 1;
    }
    return out;
}

// Units IPAdic makes one word (or misreads) that the dictionaries change as
// their parts: ちょっとした → ちぃとした and としておく → としとく change the
// parts, not the inside of a word.
struct Part {
    // In UTF-16, unlike the other fields, so that its size is the part's length in units of the
    // line.
    std::u16string_view surface;
    std::string_view pos1, pos2, ctype, cform, base;
};
// A split into two leaves the third surface empty, which marks the end. The surfaces must together
// spell whole, or the positions PushParts adds up would drift from the line.
struct Split {
    std::string_view whole;
    std::array<Part, 3> parts;
};
constexpr std::string_view kParticleFinal = "副助詞／並立助詞／終助詞";
const Split kSplits[] = {
    {"いるか",
     {{{u"いる", "動詞", "自立", "一段", "基本形", "いる"},
       {u"か", "助詞", kParticleFinal, "", "", "か"}}}},
    {"ちょっとした",
     {{{u"ちょっと", "副詞", "助詞類接続", "", "", "ちょっと"},
       {u"し", "動詞", "自立", "サ変・スル", "連用形", "する"},
       {u"た", "助動詞", "", "特殊・タ", "基本形", "た"}}}},
    {"さもなければ",
     {{{u"さも", "副詞", "一般", "", "", "さも"},
       {u"なけれ", "形容詞", "自立", "形容詞・アウオ段", "仮定形", "ない"},
       {u"ば", "助詞", "接続助詞", "", "", "ば"}}}},
    {"とすれば",
     {{{u"と", "助詞", "格助詞", "", "", "と"},
       {u"すれ", "動詞", "自立", "サ変・スル", "仮定形", "する"},
       {u"ば", "助詞", "接続助詞", "", "", "ば"}}}},
    {"だからこそ",
     {{{u"だから", "接続詞", "", "", "", "だから"}, {u"こそ", "助詞", "係助詞", "", "", "こそ"}}}},
    {"本当は",
     {{{u"本当", "名詞", "形容動詞語幹", "", "", "本当"},
       {u"は", "助詞", "係助詞", "", "", "は"}}}},
    {"として",
     {{{u"と", "助詞", "格助詞", "", "", "と"},
       {u"し", "動詞", "自立", "サ変・スル", "連用形", "する"},
       {u"て", "助詞", "接続助詞", "", "", "て"}}}},
    {"こうして",
     {{{u"こう", "副詞", "助詞類接続", "", "", "こう"},
       {u"し", "動詞", "自立", "サ変・スル", "連用形", "する"},
       {u"て", "助詞", "接続助詞", "", "", "て"}}}},
    {"だって",
     {{{u"だ", "助動詞", "", "特殊・ダ", "基本形", "だ"},
       {u"って", "助詞", "格助詞", "", "", "って"}}}},
    {"そんなふうに",
     {{{u"そんな", "連体詞", "", "", "", "そんな"},
       {u"ふう", "名詞", "非自立", "", "", "ふう"},
       {u"に", "助詞", "格助詞", "", "", "に"}}}},
    {"たり",
     {{{u"た", "助動詞", "", "特殊・タ", "基本形", "た"},
       {u"り", "助詞", "並立助詞", "", "", "り"}}}},
    {"だり",
     {{{u"だ", "助動詞", "", "特殊・タ", "基本形", "だ"},
       {u"り", "助詞", "並立助詞", "", "", "り"}}}},
    {"少なくとも",
     {{{u"少なく", "形容詞", "自立", "形容詞・アウオ段", "連用テ接続", "少ない"},
       {u"とも", "助詞", "副助詞", "", "", "とも"}}}},
    {"少なくも",
     {{{u"少なく", "形容詞", "自立", "形容詞・アウオ段", "連用テ接続", "少ない"},
       {u"も", "助詞", "係助詞", "", "", "も"}}}},
    {"早くも",
     {{{u"早く", "形容詞", "自立", "形容詞・アウオ段", "連用テ接続", "早い"},
       {u"も", "助詞", "係助詞", "", "", "も"}}}},
    {"遅くとも",
     {{{u"遅く", "形容詞", "自立", "形容詞・アウオ段", "連用テ接続", "遅い"},
       {u"とも", "助詞", "副助詞", "", "", "とも"}}}},
    {"追って",
     {{{u"追っ", "動詞", "自立", "五段・ワ行促音便", "連用タ接続", "追う"},
       {u"て", "助詞", "接続助詞", "", "", "て"}}}},
};

// The first three bytes of a word, packed: a quick test before a full comparison.
std::uint32_t Head(std::string_view word) {
    // Kana and the common kanji take three bytes in UTF-8, so the head is the first character: と,
    // bytes E3 81 A8, packs to 0xE381A8. A shorter word gives 0, which no entry of the table has.
    if (word.size() < 3) return 0;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(word[0])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(word[1])) << 8 |
           static_cast<unsigned char>(word[2]);
}

// The split of a unit, or null.
const Split* SplitOf(std::string_view surface) {
    // Worked out once, on the first call; heads[i] belongs to kSplits[i].
    static const auto heads = [] {
        std::array<std::uint32_t, std::size(kSplits)> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = Head(kSplits[i].whole);
        return out;
    }();
    const std::uint32_t head = Head(surface);
    // として and とすれば share a head, so the full comparison still has to decide.
    for (std::size_t i = 0; i < heads.size(); ++i)
        if (heads[i] == head && kSplits[i].whole == surface) return &kSplits[i];
    return nullptr;
}

// Lays the parts end to end from the unit's start: ちょっとした at 3 to 9 becomes 3 to 7, 7 to 8 and 8
// to 9. The reading stays empty, since the table holds none for the parts.
void PushParts(const Split& split, const Morpheme& unit, std::vector<Morpheme>& out) {
    std::uint32_t start = unit.start;
    for (const Part& part : split.parts) {
        if (part.surface.empty()) break;
        Morpheme m;
        m.start = start;
        m.end = start + static_cast<std::uint32_t>(part.surface.size());
        m.pos1 = part.pos1;
        m.pos2 = part.pos2;
        m.ctype = part.ctype;
        m.cform = part.cform;
        m.base = part.base;
        m.unitBase = unit.base;
        m.unitPos1 = unit.pos1;
        out.push_back(m);
        start = m.end;
    }
}

// 無くなる is 無く + なる: 無うなる changes the adjective.
bool SplitNakunaru(const Morpheme& m, std::string_view surface, std::vector<Morpheme>& out) {
    // The cut lies two units in, so the surface must begin with 無く and have something left over
    // for the verb.
    if (m.base != "無くなる" || !surface.starts_with("無く") || m.end - m.start < 3) return false;
    // Both start as copies of the unit, and the verb keeps its ctype and cform: 無くなっ at 5 to 9
    // gives 無く at 5 to 7 and なっ at 7 to 9, still in the form the unit had. The readings are
    // cleared because they belong to the whole unit.
    Morpheme adjective = m, verb = m;
    adjective.end = m.start + 2;
    adjective.pos1 = "形容詞";
    adjective.pos2 = "自立";
    adjective.ctype = "形容詞・アウオ段";
    adjective.cform = "連用テ接続";
    adjective.base = "無い";
    adjective.reading = {};
    verb.start = adjective.end;
    verb.pos1 = "動詞";
    verb.pos2 = "自立";
    verb.base = "なる";
    verb.reading = {};
    out.push_back(adjective);
    out.push_back(verb);
    return true;
}

// IPAdic reads いい before だろう, です or a sentence's end as 言う; there it is 良い.
void Reread(std::vector<Morpheme>& ms, std::u16string_view line) {
    for (std::size_t i = 0; i < ms.size(); ++i) {
        Morpheme& m = ms[i];
        if (m.pos1 != "動詞" || m.base != "いう" ||
            line.substr(m.start, m.end - m.start) != u"いい")
            continue;
        // Null at the end of the line, which counts as a sentence's end. A 助詞 after it, as in いいよ,
        // is accepted too; before other words the verb stays.
        const Morpheme* after = i + 1 < ms.size() ? &ms[i + 1] : nullptr;
        if (after == nullptr || after->pos1 == "記号" || after->pos1 == "助詞" ||
            after->ctype == "特殊・ダ" || after->ctype == "特殊・デス") {
            // All five fields change together, since later tests such as SpokenWord look at the
            // part of speech and the base form in one condition.
            m.pos1 = "形容詞";
            m.pos2 = "自立";
            m.ctype = "形容詞・イイ";
            m.cform = "基本形";
            m.base = "いい";
        }
    }
}

}  // namespace

// Members are destroyed in reverse order, so the lattice and the tagger go before the model that
// made them. Keep the model first.
struct MorphemeReader::Tagger {
    std::shared_ptr<MeCab::Model> model;
    std::unique_ptr<MeCab::Tagger> tagger;
    std::unique_ptr<MeCab::Lattice> lattice;
};

MorphemeReader::MorphemeReader() : tagger_(std::make_unique<Tagger>()) {
    tagger_->model = Model().model;
    tagger_->tagger.reset(tagger_->model->createTagger());
    tagger_->lattice.reset(tagger_->model->createLattice());
    if (!tagger_->tagger || !tagger_->lattice)
        throw AnalysisError(AnalyserProblem::MecabFailed, MeCab::getLastError());
}

// Defined here, where Tagger is complete, because unique_ptr needs the whole type to delete it.
MorphemeReader::~MorphemeReader() = default;

// Loads the dictionary if nothing has done so yet, and can then throw just as the constructor
// does.
std::string MorphemeReader::DictionaryFolder() { return Model().folder; }

const std::vector<Morpheme>& MorphemeReader::Read(std::u16string_view line) {
    // UTF-8 for MeCab, each byte knowing its unit; what MeCab would take for
    // the end of the text or cannot read becomes a space, which it skips.
    utf8_.clear();
    unitAt_.clear();
    for (std::uint32_t i = 0; i < line.size(); ++i) {
        std::uint32_t c = line[i];
        // Taken before ++i steps onto the second half of a surrogate pair, so that all four bytes
        // point to the pair's first unit.
        const std::uint32_t unit = i;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < line.size() && line[i + 1] >= 0xDC00 &&
            line[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (line[++i] - 0xDC00);
        } else if ((c >= 0xD800 && c < 0xE000) || c < 0x20) {
            // One unit becomes one byte here, so the words after it keep their places.
            c = ' ';
        }
        const std::size_t before = utf8_.size();
        if (c < 0x80) {
            utf8_ += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8_ += static_cast<char>(0xC0 | c >> 6);
            utf8_ += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8_ += static_cast<char>(0xE0 | c >> 12);
            utf8_ += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8_ += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8_ += static_cast<char>(0xF0 | c >> 18);
            utf8_ += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            utf8_ += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8_ += static_cast<char>(0x80 | (c & 0x3F));
        }
        // For "a彼" the bytes are 61 and E5 BD BC, so the record reads 0, 1, 1, 1, and the entry
        // added after the loop makes it end in 2.
        unitAt_.insert(unitAt_.end(), utf8_.size() - before, unit);
    }
    // Gives a word that reaches the end of the text an entry to take its end from.
    unitAt_.push_back(static_cast<std::uint32_t>(line.size()));

    morphemes_.clear();
    MeCab::Lattice& lattice = *tagger_->lattice;
    lattice.set_sentence(utf8_.data(), utf8_.size());
    // A failed parse gives an empty list, not an exception; the words of the line before are
    // already gone.
    if (!tagger_->tagger->parse(&lattice)) return morphemes_;
    for (const MeCab::Node* node = lattice.bos_node(); node != nullptr; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        // This is a byte offset only while the nodes point into utf8_, so utf8_ must not change
        // between set_sentence and the end of this loop.
        const auto from = static_cast<std::size_t>(node->surface - utf8_.data());
        if (from >= utf8_.size() || node->length == 0) continue;
        const std::string_view surface(node->surface, node->length);
        const auto fields = Fields(node->feature);
        Morpheme m;
        m.start = unitAt_[from];
        // The byte after the word belongs to the next character, whose unit is one past the word's
        // last. A surrogate pair at unit 4 thus ends at 6.
        m.end = unitAt_[std::min<std::size_t>(from + node->length, utf8_.size())];
        m.pos1 = fields[0];
        m.pos2 = fields[1];
        m.ctype = fields[4];
        m.cform = fields[5];
        m.base = fields[6];
        m.reading = fields[7];
        // The parts take the place of the unit in the list, so the words stay in line order and do
        // not overlap.
        if (const Split* split = SplitOf(surface)) {
            PushParts(*split, m, morphemes_);
        } else if (!SplitNakunaru(m, surface, morphemes_)) {
            morphemes_.push_back(m);
        }
    }
    Reread(morphemes_, line);
    return morphemes_;
}

}  // namespace sorivant::analysis
