"""The kinds of misfire, each checked on one substitution against the morphemes of its sentence."""
from dataclasses import dataclass
from difflib import SequenceMatcher

from . import tagsets


@dataclass(frozen=True)
class Kind:
    name: str
    title: str


INSIDE_WORD = Kind("inside-word", "語の途中で変わる / change starts or ends inside a word")
KARA_CASE = Kind("kara-case", "から → けぇ が格助詞 / から of a case particle")
IRU_NOT_ORU = Kind("iru-not-oru", "いる → おる が居る以外 / いる that is not 居る")
NAI_ADJECTIVE = Kind("nai-adjective", "ない → ん が形容詞・無い / ない of an adjective")
SOU_EVIDENTIAL = Kind("sou-evidential", "そう → ほう が様態・伝聞 / evidential or hearsay そう")
DA_NOT_COPULA = Kind("da-not-copula", "だ → じゃ が断定以外 / だ that is not the copula")
NODE_NOT_CONJUNCTIVE = Kind("node-not-conjunctive", "ので → けぇ が接続助詞以外 / ので that is not 'because'")
II_NOT_GOOD = Kind("ii-not-good", "いい → ええ が良い以外 / いい that is not 良い")
WRONG_WORD = Kind("wrong-word", "行の語と違う語 / another word than the row's lemma and part of speech")
KINDS = (INSIDE_WORD, KARA_CASE, IRU_NOT_ORU, NAI_ADJECTIVE, SOU_EVIDENTIAL, DA_NOT_COPULA, NODE_NOT_CONJUNCTIVE,
         II_NOT_GOOD, WRONG_WORD)

# Forms of いる: い before る, ます, ない, た, て, れ, ろ, よう.
IRU_NEXT = set("るまなたてれろよ")
# The a-row kana a godan verb's negative stem ends in (つまら-ない, かなわ-ない).
NEGATIVE_STEM_END = set("あかがさざただなはばぱまやらわ")
# One word written in ways whose readings differ.
ALIASES = ({"いい", "よい", "良い", "善い", "好い"},)


@dataclass
class Change:
    start: int  # first replaced character in the sentence
    end: int
    piece: str  # what the dialect writes for it


@dataclass
class Substitution:
    sentence: str
    tokens: list
    start: int
    source: str
    dialect: str

    @property
    def end(self):
        return self.start + len(self.source)

    def changed_span(self):
        """The part of the sentence the row really alters: the source without what it shares
        with the dialect at either end (き and かった of きなかった → きんかった)."""
        s, d = self.source, self.dialect
        p = 0
        while p < len(s) and p < len(d) and s[p] == d[p]:
            p += 1
        q = 0
        while q < len(s) - p and q < len(d) - p and s[-1 - q] == d[-1 - q]:
            q += 1
        return self.start + p, self.end - q

    def changes(self):
        ops = SequenceMatcher(None, self.source, self.dialect, autojunk=False).get_opcodes()
        return [Change(self.start + i1, self.start + i2, self.dialect[j1:j2])
                for tag, i1, i2, j1, j2 in ops if tag in ("replace", "delete")]

    def token_inside(self, position):
        """The token that position cuts (a character of it on each side), or None at a boundary."""
        for t in self.tokens:
            if t.start < position < t.end:
                return t
            if t.start >= position:
                break
        return None

    def tokens_over(self, start, end):
        if start == end:
            return [t for t in self.tokens if t.start <= start <= t.end]
        return [t for t in self.tokens if t.start < end and start < t.end]


def inside_word(sub):
    start, end = sub.changed_span()
    details = []
    for edge in sorted({start, end}):
        t = sub.token_inside(edge)
        if t is None or not t.known:
            continue  # at a boundary, or in a word the analyser only guessed the extent of
        if sub.start <= t.start and t.end <= sub.end:
            continue  # the row rewrites the whole word
        if t.inflects() and edge - t.start >= t.stem_length():
            continue  # inside the ending of an inflecting word
        if _adjective_u_sound(t, edge - t.start, sub.dialect):
            continue
        details.append(f"{t.surface[:edge - t.start]}|{t.surface[edge - t.start:]} {t.describe()}")
    return "; ".join(details) or None


def _adjective_u_sound(t, offset, dialect):
    """An adjective's く form said with う changes the stem's last kana too (少なく → 少のう,
    使いづらく → 使いづろう); a kanji (手早く → 手はよう) is never part of that change."""
    return (t.adjective() and t.surface.endswith("く") and offset == t.stem_length() - 1
            and "\u3041" <= t.surface[offset] <= "\u3096" and "う" in dialect)


def _changed_tokens(sub):
    """(index, token, offsets of its changed characters, the dialect written for them)."""
    out = []
    changes = sub.changes()
    for i, t in enumerate(sub.tokens):
        offsets = set()
        pieces = []
        for c in changes:
            lo, hi = max(c.start, t.start), min(c.end, t.end)
            if lo < hi:
                offsets.update(range(lo - t.start, hi - t.start))
                pieces.append(c.piece)
        if offsets:
            out.append((i, t, offsets, "".join(pieces)))
    return out


def kara_case(sub, changed):
    for _, t, _, piece in changed:
        if t.surface == "から" and "け" in piece and not (t.pos2 == "接続助詞" or t.pos1 == "接続詞"):
            return t.describe()
    return None


def iru_not_oru(sub, changed):
    for c in sub.changes():
        if not c.piece.startswith("お") or sub.sentence[c.start] != "い":
            continue
        after = c.start + 1
        if after < len(sub.sentence) and sub.sentence[after] not in IRU_NEXT:
            continue
        t = next((t for t in sub.tokens if t.start <= c.start < t.end), None)
        if t is None:
            continue
        if t.pos1 == "動詞" and (t.lemma == "居る" or (t.lemma == t.base and t.base in ("いる", "居る"))):
            continue
        return t.describe()
    return None


def nai_adjective(sub, changed):
    for i, t, offsets, piece in changed:
        # The row writes ん for this な, the text before it unchanged (らない → らん; not ないから → ねーけん).
        if not any(t.surface[o] == "な" and sub.dialect.startswith(
                sub.source[:t.start + o - sub.start] + "ん") for o in offsets):
            continue
        before = sub.tokens[i - 1] if i > 0 else None
        if before is not None and before.pos2 == "ナイ形容詞語幹":
            return f"{before.surface}+{t.surface} ({before.pos2})"
        if not (t.pos1 == "形容詞" or t.lemma == "無い"):
            continue
        if t.base.endswith("ない") and t.base[:-2][-1:] in NEGATIVE_STEM_END:
            continue  # a verb's negative become an adjective: つまらない → つまらん, くだらない → くだらん
        if t.base in ("ない", "無い") and before is not None and (
                before.pos1 in ("動詞", "助動詞") or (before.pos2 == "接続助詞" and before.surface in ("て", "で"))):
            continue  # after a verb the analysis mistook the negative; 読んでない is 読んでいない
        return t.describe()
    return None


def sou_evidential(sub, changed):
    for i, t, offsets, piece in changed:
        if not (t.surface.startswith("そう") and 0 in offsets and "ほ" in piece and t.pos1 in ("名詞", "形状詞", "助動詞")):
            continue
        before = sub.tokens[i - 1] if i > 0 else None
        # The evidential follows a stem, hearsay a predicate: after anything else the analysis erred.
        if before is None or not (before.pos1 in ("動詞", "形容詞", "助動詞", "形状詞") or before.pos2 in (
                "形容動詞語幹", "ナイ形容詞語幹")):
            continue
        sense = "様態" if (t.pos2 == "接尾" or t.lemma.endswith("様態")) else "伝聞" if (
            t.pos2 == "特殊" or t.lemma.endswith("伝聞")) else t.pos2
        return f"{t.describe()} {sense}"
    return None


def da_not_copula(sub, changed):
    for _, t, offsets, piece in changed:
        if not (t.surface.startswith("だ") and 0 in offsets and "じゃ" in piece):
            continue
        if t.ctype in ("特殊・ダ", "助動詞-ダ") or t.pos1 == "接続詞" or (t.pos1 == "助詞" and t.surface == "だって"):
            continue
        return t.describe() + (f" {t.ctype}" if t.ctype else "")
    return None


def node_not_conjunctive(sub, changed):
    for c in sub.changes():
        if "け" not in c.piece:
            continue
        text = sub.sentence
        at = text.find("ので", c.start, c.end)
        while at >= 0:
            if not _conjunctive_node(sub.tokens, at):
                return "+".join(t.describe() for t in sub.tokens_over(at, at + 2))
            at = text.find("ので", at + 1, c.end)
    return None


# What follows the の + で of an explanation (のである, のでは, のでしょう) rather than of 'because'.
EXPLANATION_NEXT = {"ある", "あり", "あれ", "あろ", "あっ", "は", "も", "しか", "す", "しょう", "しょ", "ござい"}


def _conjunctive_node(tokens, at):
    """Whether the ので at that index is 'because': one token ので (接続助詞, or 接続詞 なので), or
    UniDic's の + で not followed by an explanation's ある, は, も ..."""
    for i, t in enumerate(tokens):
        if t.start <= at and at + 2 <= t.end:
            return t.pos1 == "接続詞" or (t.surface == "ので" and t.pos2 == "接続助詞")
        if t.start == at and t.surface == "の" and i + 1 < len(tokens) and tokens[i + 1].surface == "で":
            after = tokens[i + 2] if i + 2 < len(tokens) else None
            return tokens[i + 1].pos1 == "助動詞" and (after is None or after.surface not in EXPLANATION_NEXT)
    return False


def ii_not_good(sub, changed):
    for _, t, offsets, piece in changed:
        if t.surface.startswith("いい") and 0 in offsets and "え" in piece and t.pos1 != "形容詞":
            return t.describe()
    return None


PART_OF_SPEECH = ((KARA_CASE, kara_case), (IRU_NOT_ORU, iru_not_oru), (NAI_ADJECTIVE, nai_adjective),
                  (SOU_EVIDENTIAL, sou_evidential), (DA_NOT_COPULA, da_not_copula),
                  (NODE_NOT_CONJUNCTIVE, node_not_conjunctive), (II_NOT_GOOD, ii_not_good))


def same_pos(row_pos, t, unidic, lemma=""):
    """With IPAdic the first level decides; the second only among particles (格助詞 から against
    接続助詞 から), as nouns' second levels differ from word to word (返信 is 名詞,一般 though one says
    返信する). With UniDic the row's class is mapped to UniDic's (tagsets)."""
    if not row_pos:
        return True
    if unidic:
        return tagsets.same_class(row_pos, lemma, t)
    p = [x.strip() for x in row_pos.split(",")]
    return p[0] == t.pos1 and (len(p) < 2 or not p[1] or p[0] != "助詞" or p[1] == t.pos2)


def _kanji(c):
    return "\u3400" <= c <= "\u9fff" or "\uf900" <= c <= "\ufaff"


# Godan verbs' dictionary ending to the e-row, for the potential verb (持つ → 持てる).
TO_E = dict(zip("うくぐすつぬぶむる", "えけげせてねべめれ"))


def same_word_in_other_guise(lemma, row_pos, t):
    """Readings of the row's own word that IPAdic files as another: a compound whose last part is
    the word (間違う for 違う, 注意深い for 深い), an adjective's く form as an adverb or noun
    (正しく, 近く), the potential verb of a verb (持てる for 持つ)."""
    pos1 = row_pos.split(",")[0].strip()
    if pos1 and pos1 == t.pos1 and len(t.base) > len(lemma) and t.base.endswith(lemma):
        head = t.base[:-len(lemma)]
        # A part written apart: 間|違う, 取り|扱う; not the stem of 用いる.
        if _kanji(lemma[0]) or "\u3041" <= head[-1] <= "\u3096":
            return True
    if pos1 == "形容詞" and lemma.endswith("い") and t.pos1 in ("副詞", "名詞") and t.surface == lemma[:-1] + "く":
        return True
    if pos1 == "動詞" and t.pos1 == "動詞" and lemma[-1:] in TO_E and t.base == lemma[:-1] + TO_E[lemma[-1]] + "る":
        return True
    # An adjective UniDic writes as a compound of 無い (仕方無い, 申し訳無い) holds the row's ない:
    # 仕方ねー; not 危ない.
    if lemma == "ない" and t.pos1 == "形容詞" and t.lemma.endswith("無い") and len(t.lemma) > 2:
        return True
    # A verb of a kanji and する (発する, 達する) conjugates as する does: 発しない → 発せん.
    if lemma == "する" and t.pos1 == "動詞" and t.ctype.startswith(("サ変", "サ行変格")):
        return True
    return False


class WordMatcher:
    """Whether a token is the word a row stands for: its lemma (written as IPAdic's base form,
    or any spelling with the same reading) and its part of speech."""

    def __init__(self, analyser):
        self.analyser = analyser
        self.unidic = analyser.unidic

    def candidates(self, row, sub):
        return [t for t in sub.tokens_over(sub.start, sub.end) if same_pos(row.pos, t, self.unidic, row.lemma)]

    def in_other_guise(self, row, sub):
        tokens = sub.tokens_over(sub.start, sub.end)
        if any(same_word_in_other_guise(row.lemma, row.pos, t) for t in tokens):
            return True
        # A word read as its parts: UniDic's short units (ので as の + で, 本当に as 本当 + に), the units
        # the analyser splits (ちょっとした as ちょっと + し + た). Not a verb or an adjective of another
        # class than the row's with particles after it: に + 取っ + て + も is not the adverb とっても.
        return any("".join(t.surface for t in tokens[i:j]) == row.lemma and self.parts_of(row, tokens[i:j])
                   for i in range(len(tokens)) for j in range(i + 2, len(tokens) + 1))

    def parts_of(self, row, parts):
        head = parts[0]
        if not head.inflects() or head.pos1 == "助動詞":
            return True
        if row.pos.startswith("形容詞") and row.lemma.endswith("ない") and parts[-1].surface == "ない" and (
                parts[-1].pos1 == "助動詞"):
            return True  # a verb's negative become an adjective: つまら + ない, やむ + を + 得 + ない
        return same_pos(row.pos, head, self.unidic, row.lemma)

    @staticmethod
    def spelled_alike(lemma, t):
        names = {t.base, t.lemma, t.lemma.split("-")[0], t.surface}
        if lemma in names:
            return True
        return any(lemma in group and names & group for group in ALIASES)

    def same_word(self, row, tokens, readings):
        want = readings.get(row.lemma, "")
        return any(self.spelled_alike(row.lemma, t) or (want and readings.get(t.base) == want) for t in tokens)


def check(sub, row, matcher=None):
    """The kinds this substitution shows, each with a short account of what the analysis read,
    and (tokens, words) still to be matched against the row's word when it has one."""
    found = []
    detail = inside_word(sub)
    if detail:
        found.append((INSIDE_WORD, detail))
    changed = _changed_tokens(sub)
    for kind, rule in PART_OF_SPEECH:
        detail = rule(sub, changed)
        if detail:
            found.append((kind, detail))
    pending = None
    over = sub.tokens_over(sub.start, sub.end)
    if matcher is not None and row.lemma and all(t.known for t in over):
        tokens = matcher.candidates(row, sub)
        if not any(matcher.spelled_alike(row.lemma, t) for t in tokens) and not matcher.in_other_guise(row, sub):
            read = ", ".join(t.describe() for t in sub.tokens_over(sub.start, sub.end))
            pending = (tokens, f"行 {row.lemma} ({row.pos or '?'}); 解析 {read}")
    return found, pending
