"""Morphemes of each sentence from MeCab (IPAdic by default, UniDic as an option)."""
import csv
import os
import shutil
import subprocess
from dataclasses import dataclass

IPADIC_DIRS = ("/var/lib/mecab/dic/ipadic-utf8", "/usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8",
               "/usr/lib/mecab/dic/ipadic-utf8", "/usr/share/mecab/dic/ipadic-utf8")
UNIDIC_DIRS = ("/var/lib/mecab/dic/unidic", "/usr/share/mecab/dic/unidic")
INFLECTING = ("動詞", "形容詞", "助動詞")


# Units IPAdic lexicalises (or misreads) that the conversion rightly treats as their parts:
# ちょっとした → ちぃとした and としておく → としとく change the parts, not inside a word.
# surface → parts: surface, part of speech, conjugation type, form, base.
SPLITS = {
    "いるか": (("いる", "動詞,自立", "一段", "基本形", "いる"), ("か", "助詞,副助詞／並立助詞／終助詞", "", "", "か")),
    "ちょっとした": (("ちょっと", "副詞,助詞類接続", "", "", "ちょっと"),
                           ("し", "動詞,自立", "サ変・スル", "連用形", "する"), ("た", "助動詞", "特殊・タ", "基本形", "た")),
    "さもなければ": (("さも", "副詞,一般", "", "", "さも"),
                           ("なけれ", "形容詞,自立", "形容詞・アウオ段", "仮定形", "ない"), ("ば", "助詞,接続助詞", "", "", "ば")),
    "とすれば": (("と", "助詞,格助詞", "", "", "と"), ("すれ", "動詞,自立", "サ変・スル", "仮定形", "する"),
                         ("ば", "助詞,接続助詞", "", "", "ば")),
    "だからこそ": (("だから", "接続詞", "", "", "だから"), ("こそ", "助詞,係助詞", "", "", "こそ")),
    "本当は": (("本当", "名詞,形容動詞語幹", "", "", "本当"), ("は", "助詞,係助詞", "", "", "は")),
    "として": (("と", "助詞,格助詞", "", "", "と"), ("し", "動詞,自立", "サ変・スル", "連用形", "する"),
                       ("て", "助詞,接続助詞", "", "", "て")),
    "こうして": (("こう", "副詞,助詞類接続", "", "", "こう"), ("し", "動詞,自立", "サ変・スル", "連用形", "する"),
                         ("て", "助詞,接続助詞", "", "", "て")),
    "だって": (("だ", "助動詞", "特殊・ダ", "基本形", "だ"), ("って", "助詞,格助詞", "", "", "って")),
    "そんなふうに": (("そんな", "連体詞", "", "", "そんな"), ("ふう", "名詞,非自立", "", "", "ふう"), ("に", "助詞,格助詞", "", "", "に")),
    "たり": (("た", "助動詞", "特殊・タ", "基本形", "た"), ("り", "助詞,並立助詞", "", "", "り")),
    "だり": (("だ", "助動詞", "特殊・タ", "基本形", "だ"), ("り", "助詞,並立助詞", "", "", "り")),
    "少なくとも": (("少なく", "形容詞,自立", "形容詞・アウオ段", "連用テ接続", "少ない"), ("とも", "助詞,副助詞", "", "", "とも")),
    "少なくも": (("少なく", "形容詞,自立", "形容詞・アウオ段", "連用テ接続", "少ない"), ("も", "助詞,係助詞", "", "", "も")),
    "早くも": (("早く", "形容詞,自立", "形容詞・アウオ段", "連用テ接続", "早い"), ("も", "助詞,係助詞", "", "", "も")),
    "遅くとも": (("遅く", "形容詞,自立", "形容詞・アウオ段", "連用テ接続", "遅い"), ("とも", "助詞,副助詞", "", "", "とも")),
    "追って": (("追っ", "動詞,自立", "五段・ワ行促音便", "連用タ接続", "追う"), ("て", "助詞,接続助詞", "", "", "て")),
}

# UniDic's particle たり (壊したり) is the past's た + り as IPAdic's split reads it: めいだり changes the た.
UNIDIC_SPLITS = {
    "たり": (("た", "助動詞", "助動詞-タ", "終止形-一般", "た"), ("り", "助詞,副助詞", "", "", "り")),
    "だり": (("だ", "助動詞", "助動詞-タ", "終止形-一般", "だ"), ("り", "助詞,副助詞", "", "", "り")),
}


class AnalyserError(Exception):
    pass


@dataclass
class Token:
    surface: str
    start: int  # index of its first character in the sentence
    end: int
    pos: tuple  # part of speech, up to four levels, '*' read as ''
    ctype: str  # conjugation type (活用型), '' when the word does not inflect
    cform: str  # conjugation form (活用形)
    base: str  # the base form as written (IPAdic 原形, UniDic 書字形基本形)
    lemma: str  # UniDic's lemma (言う, そう-伝聞); the base form with IPAdic
    known: bool = True  # False for a word the dictionary does not hold (the analyser guessed its extent)

    @property
    def pos1(self):
        return self.pos[0]

    @property
    def pos2(self):
        return self.pos[1] if len(self.pos) > 1 else ""

    def describe(self):
        pos = ",".join(p for p in self.pos[:2] if p)
        base = self.lemma if self.lemma and self.lemma != self.surface else self.base
        word = self.surface if base in ("", self.surface) else f"{self.surface}={base}"
        return f"{word} ({pos})"

    def inflects(self):
        # UniDic files 易い of 読み易い and づらい as suffixes that inflect like adjectives.
        inflecting = self.pos1 in INFLECTING or (self.pos1 == "接尾辞" and self.pos2 in ("形容詞的", "動詞的"))
        return inflecting and self.ctype not in ("", "不変化型")

    def adjective(self):
        return self.pos1 == "形容詞" or (self.pos1 == "接尾辞" and self.pos2 == "形容詞的")

    def stem_length(self):
        """Characters at the start of the surface that no form of the word changes: 用い of 用いる,
        あ of あれ (ある), 寒 of 寒く; 0 for する. A change may start inside the word after them."""
        base = self.base or self.surface
        common = 0
        for a, b in zip(self.surface, base):
            if a != b:
                break
            common += 1
        if self.ctype.startswith(("サ変", "サ行変格")):
            tail = len(base) if base in ("する", "ずる") else 2
        else:
            tail = 1
        return max(0, min(common, len(base) - tail))


def find_dictionary(unidic=False, folder=None):
    if folder:
        candidates = (folder,)
    else:
        candidates = UNIDIC_DIRS if unidic else IPADIC_DIRS
    for d in candidates:
        if os.path.isfile(os.path.join(d, "sys.dic")):
            return d
    package = "unidic-mecab" if unidic else "mecab-ipadic-utf8"
    raise AnalyserError(f"no MeCab dictionary in {', '.join(candidates)}: install {package} or name one with --mecab-dic")


class MeCab:
    def __init__(self, unidic=False, folder=None, program="mecab"):
        self.unidic = unidic
        self.dicdir = find_dictionary(unidic, folder)
        self.program = shutil.which(program)
        if not self.program:
            raise AnalyserError("mecab is not installed (Debian package mecab)")
        self._readings = {}

    def _run(self, lines):
        # A large input buffer keeps long sentences whole.
        text = "".join(line + "\n" for line in lines)
        try:
            done = subprocess.run([self.program, "-d", self.dicdir, "-b", "4194304"], input=text.encode("utf-8"),
                                  capture_output=True, check=False)
        except OSError as e:
            raise AnalyserError(f"cannot run mecab: {e}") from e
        if done.returncode != 0:
            raise AnalyserError(f"mecab failed ({done.returncode}): {done.stderr.decode('utf-8', 'replace').strip()}")
        out = []
        current = []
        for line in done.stdout.decode("utf-8", errors="replace").split("\n"):
            if line == "EOS":
                out.append(current)
                current = []
            elif line:
                surface, _, features = line.partition("\t")
                current.append((surface, next(csv.reader([features]))))
        if len(out) != len(lines):
            raise AnalyserError(f"mecab gave {len(out)} analyses for {len(lines)} sentences")
        return out

    def _token(self, surface, f, start):
        def field(i):
            v = f[i] if i < len(f) else ""
            return "" if v == "*" else v

        pos = tuple(field(i) for i in range(4))
        # An unknown word comes with its part of speech only: 6 features from UniDic, 7 from IPAdic.
        known = len(f) > 7
        if self.unidic:
            base = field(10) or surface
            return Token(surface, start, start + len(surface), pos, field(4), field(5), base, field(7) or base, known)
        base = field(6) or surface
        return Token(surface, start, start + len(surface), pos, field(4), field(5), base, base, known)

    def _split(self, token):
        if self.unidic:
            parts = UNIDIC_SPLITS.get(token.surface) if token.pos1 == "助詞" else None
        else:
            parts = SPLITS.get(token.surface)
        if parts is None and not self.unidic and token.base == "無くなる" and token.surface.startswith("無く"):
            # 無くなる is 無く + なる: 無うなる changes the adjective.
            rest = token.surface[2:]
            parts = (("無く", "形容詞,自立", "形容詞・アウオ段", "連用テ接続", "無い"),
                     (rest, "動詞,自立", token.ctype, token.cform, "なる"))
        if parts is None:
            return [token]
        out = []
        at = token.start
        for surface, pos, ctype, cform, base in parts:
            levels = tuple(pos.split(",")) + ("",) * (4 - len(pos.split(",")))
            out.append(Token(surface, at, at + len(surface), levels, ctype, cform, base, base))
            at += len(surface)
        return out

    def _reread(self, tokens):
        """Readings both analysers get wrong in a way no row can be blamed for."""
        tokens = self._negative_after_verb(self._te_iru(tokens))
        if self.unidic:
            return tokens
        # IPAdic reads いい before だろう, です or a sentence's end as 言う; there it is 良い (見るといいだろう).
        for i, t in enumerate(tokens):
            if t.surface == "いい" and t.pos1 == "動詞" and t.base == "いう":
                after = tokens[i + 1] if i + 1 < len(tokens) else None
                if after is None or after.pos1 in ("記号", "助詞", "補助記号") or after.ctype in ("特殊・ダ", "特殊・デス"):
                    tokens[i] = Token("いい", t.start, t.end, ("形容詞", "自立", "", ""), "形容詞・イイ", "基本形",
                                      "いい", "いい")
        return tokens

    def _negative_after_verb(self, tokens):
        """The adjective ない never follows a verb: right after one (行なえない) it is the negative."""
        ctype = "助動詞-ナイ" if self.unidic else "特殊・ナイ"
        for i, t in enumerate(tokens[1:], 1):
            before = tokens[i - 1]
            if (t.pos1 == "形容詞" and t.base in ("ない", "無い") and t.surface.startswith("な")
                    and before.pos1 == "動詞" and before.end == t.start):
                tokens[i] = Token(t.surface, t.start, t.end, ("助動詞", "", "", ""), ctype, t.cform, "ない", "ない",
                                  t.known)
        return tokens

    @staticmethod
    def _te_iru(tokens):
        """A verb the analyser does not know before ている (バグっている, a misspelt 異っている) leaves its っ
        in a particle って; it is the verb's っ and the て of ている."""
        out = []
        for i, t in enumerate(tokens):
            after = tokens[i + 1] if i + 1 < len(tokens) else None
            if (t.surface == "って" and t.pos1 == "助詞" and after is not None and after.pos1 == "動詞"
                    and after.base in ("いる", "居る") and after.start == t.end):
                out.append(Token("っ", t.start, t.start + 1, ("動詞", "", "", ""), "", "", "っ", "っ", False))
                out.append(Token("て", t.start + 1, t.end, ("助詞", "接続助詞", "", ""), "", "", "て", "て"))
            else:
                out.append(t)
        return out

    def analyse(self, sentences):
        """A list of tokens per sentence, each placed at its characters; None for a sentence
        whose morphemes could not be placed on its text."""
        result = []
        for sentence, morphemes in zip(sentences, self._run(sentences)):
            tokens = []
            at = 0
            for surface, features in morphemes:
                found = sentence.find(surface, at)
                if found < 0 or sentence[at:found].strip():
                    tokens = None
                    break
                tokens.extend(self._split(self._token(surface, features, found)))
                at = found + len(surface)
            result.append(None if tokens is None else self._reread(tokens))
        return result

    def readings(self, words):
        """The reading of each word's base form, looked up once: イル for both いる and 居る."""
        missing = sorted({w for w in words if w and w not in self._readings})
        if missing:
            for word, morphemes in zip(missing, self._run(missing)):
                parts = []
                for surface, f in morphemes:
                    i = 6 if self.unidic else 7
                    value = f[i] if i < len(f) and f[i] != "*" else surface
                    parts.append(value)
                self._readings[word] = "".join(parts)
        return {w: self._readings.get(w, "") for w in words}
