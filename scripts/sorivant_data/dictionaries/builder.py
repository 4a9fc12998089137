"""The rows of one dialect, family by family, from data/source."""
import re
from dataclasses import dataclass

from .conjugation import KANJI, Conjugation
from .misfires import HIRAGANA, MisfireFinder, drop_redundant
from .rows import FAMILY_RANKS, Row, RowSet
from .rowwords import verb_context
from .sources import Source, SourceError, fill

KANJI_OR_KATAKANA = re.compile(r"[\u3005\u30a1-\u30fa\u4e00-\u9fff]")

VERB_FORMS = ("A", "I", "U", "E", "O", "TE", "TA", "TEs")

# Rows up to this long fire inside words; longer ones carry their own context.
SHORT_ROW = 4

# The registers a row may be limited to: casual speech, polite です・ます, written である prose.
REGISTERS = ("casual", "polite", "written")

# The stop a line end may stand for.
STOP = "。"

# Adjective flags under which the bare ～く form stays while its other forms convert: a noun
# (駅の近くに) or a manner of doing (小さく頷く, 細かく説明する).
BARE_KU_KEPT = ("noun-ku", "manner-ku")

# A quoted vocabulary word up to this long is taken for a label.
LABEL_WORD = 4


@dataclass
class Verb:
    lemma: str
    cls: str
    aspect: str
    where: str


@dataclass
class Adjective:
    lemma: str
    flags: list
    where: str

    @property
    def stem(self):
        return self.lemma[:-1]


class Builder:
    """Collects the rows of one dialect. When two families give the same source,
    the family of lower rank wins (hand-written phrases over generated rows)."""

    def __init__(self, root, dialect, max_rows, corpus=()):
        self.source = Source(root, dialect)
        self.dialect = dialect
        self.max_rows = max_rows
        self.corpus = list(corpus)  # sentences: the rows that fire on them outlast the others over the cap
        self.rows = RowSet()
        self.mora_lines = set()  # lines of forms/endings.tsv made over a mora set (らない)
        self.conj = Conjugation(self.source)
        self.tails = self.read_tails()
        self.verb_words = self.read_verb_words()
        self.verbs = self.read_verbs()
        self.adjective_words = self.read_adjective_words()
        self.adjectives = self.read_adjectives()
        self.context = ""  # the text MeCab reads the rows being added after (rowwords)
        self.contexts = {}
        self.degree_guards = []  # (guard, its intensifier) of build_degree_rows

    @property
    def conflicts(self):
        return self.rows.conflicts

    # --- reading ------------------------------------------------------------

    def read_tails(self):
        tails = {}
        for where, cols in self.source.table(("forms", "tails.tsv"), 3, 4):
            kind, src, dia = cols[:3]
            if cols[3:] not in ([], ["keep"]):
                raise SourceError(f"{where}: expected keep or nothing after the dialect, not {cols[3]}")
            kind_tails = tails.setdefault(kind, [])
            kind_tails.append((src, self.source.expand(dia, where), len(kind_tails) + 1, cols[3:] == ["keep"]))
        return tails

    def read_verb_words(self):
        return {
            cols[0]: (cols[1], cols[2], where)
            for where, cols in self.source.table((self.dialect, "verb-words.tsv"), 3, 3)
        }

    def read_verbs(self):
        verbs = []
        for where, (lemma, cls, aspect) in self.source.table(("lexicon", "verbs.tsv"), 3, 3):
            if cls not in self.conj.classes:
                raise SourceError(f"{where}: unknown class {cls}")
            if aspect not in self.conj.aspects:
                raise SourceError(f"{where}: aspect must be {' or '.join(self.conj.aspects)}, not {aspect}")
            ending = self.conj.lemma_ending(cls)
            if not lemma.endswith(ending):
                raise SourceError(f"{where}: {lemma} does not end in {ending} as class {cls} does")
            verbs.append(Verb(lemma, cls, aspect, where))
        return verbs

    def read_adjective_words(self):
        return {cols[0]: cols[1:] for _, cols in self.source.table((self.dialect, "adjective-words.tsv"), 2, 3)}

    def read_adjectives(self):
        adjectives = []
        for where, cols in self.source.table(("lexicon", "adjectives.tsv"), 1, 2):
            if not cols[0].endswith("い"):
                raise SourceError(f"{where}: {cols[0]} is not an i-adjective")
            adjectives.append(Adjective(cols[0], cols[1].split(",") if len(cols) > 1 else [], where))
        return adjectives

    # --- adding -------------------------------------------------------------

    def add(self, family, src, dia, origin, tail_rank=0, word=None, weight=0, seen=0, keep=False):
        lemma, pos, lexicon = word or ("", "", "")
        self.rows.add(Row(src, dia, family, origin, tail_rank, lemma, pos, lexicon, weight, seen, keep,
                          context=self.context))

    def add_with_tails(self, family, src, dia, tails, origin, word=None):
        """Adds a row and its variants: kinds in tails are comma-separated; a kind
        starting with ^ puts its texts before the row (and then the bare row only
        comes too when "bare" is listed), any other kind puts its texts after."""
        kinds = [] if tails in ("", "-") else tails.split(",")
        for k in kinds:
            if k != "bare" and k not in self.tails:
                raise SourceError(f"{origin}: unknown tail kind {k}")
        prefixes = [k for k in kinds if k.startswith("^")]
        suffixes = [k for k in kinds if not k.startswith("^") and k != "bare"]
        heads = [("", "")] if not prefixes or "bare" in kinds else []
        for k in prefixes:
            heads += [(ps, pd) for ps, pd, _, _ in self.tails[k]]
        for hs, hd in heads:
            self.add(family, hs + src, hd + dia, origin, word=word)
            for k in suffixes:
                for ts, td, rank, keep in self.tails[k]:
                    self.add(family, hs + src + ts, hd + dia + td, origin, rank, word, keep=keep)

    # --- families -----------------------------------------------------------

    def build_verbs(self):
        templates = list(self.source.table(("forms", "verbs.tsv"), 4, 5))
        # Every standard form each lemma spells, whether or not a row is made for
        # it: a form two lemmas spell alike (通っている of 通る and 通う) is left
        # to the generic rows.
        spelled = {}
        for v in self.verbs:
            std = self.conj.standard(v.lemma, v.cls)
            surfaces = [std[k] for k in VERB_FORMS]
            surfaces += [fill(cols[2], std, v.where) for _, cols in templates]
            for surface in surfaces:
                spelled.setdefault(surface, set()).add(v.lemma)
        for v in self.verbs:
            std = self.conj.standard(v.lemma, v.cls)
            own = self.verb_words.get(v.lemma)
            dia = self.conj.dialect(own[0], own[1], v.aspect) if own else self.conj.dialect(v.lemma, v.cls, v.aspect)
            family = "verb-word" if own else "verb"
            word = self.verb_word(v)
            for twhere, cols in templates:
                when, classes, src_t, dia_t = cols[:4]
                tails = cols[4] if len(cols) > 4 else "-"
                conds = when.split("+")
                if "word" in conds and not own:
                    continue
                if any(c in self.conj.aspects and c != v.aspect for c in conds):
                    continue
                if classes != "*" and not any(self.class_matches(c, v.cls, std["stem"]) for c in classes.split(",")):
                    continue
                src = fill(src_t, std, twhere)
                # A short all-kana source would fire inside other words.
                if len(src) < 2 or (len(src) < 3 and not KANJI.search(src)):
                    continue
                if len(spelled.get(src, ())) > 1:
                    self.rows.conflicts.append(f"{src}: " + " / ".join(sorted(spelled[src])))
                    continue
                if dia_t == "=":
                    self.add(family, src, src, twhere, word=word)
                    continue
                out = self.source.expand(fill(dia_t, dia, twhere), twhere)
                # A form left as it is needs no row of its own.
                if src == out and tails == "-":
                    continue
                self.add_with_tails(family, src, out, tails, twhere, word)

    @staticmethod
    def verb_word(v):
        """(lemma, part of speech, lexicon line) as the analyser reads the verb: a noun
        with する is the noun (勉強 of 勉強する, 顔 of 顔をする), する after a particle is する (をする),
        any other verb its dictionary form."""
        if v.cls == "suru":
            noun = v.lemma[: -len("する")]
            if noun.endswith("を") and len(noun) > 1:
                return (noun[:-1], "名詞", v.where)  # 顔 of 顔をする
            if noun and not HIRAGANA.fullmatch(noun):
                return (noun, "名詞,サ変接続", v.where)
            return ("する", "動詞", v.where)
        return (v.lemma, "動詞", v.where)

    @staticmethod
    def class_matches(token, cls, stem):
        name, _, kind = token.partition("-")
        if name != cls:
            return False
        return not kind or (kind == "kanji" and bool(KANJI.fullmatch(stem[-1:])))

    def build_adjectives(self):
        templates = list(self.source.table(("forms", "adjectives.tsv"), 3, 4))
        for adj in self.adjectives:
            lemma, stem = adj.lemma, adj.stem
            own = self.adjective_words.get(lemma)
            plain, dstem = lemma, stem
            if own:
                plain = own[0]
                dstem = own[1] if len(own) > 1 else plain[:-1]
            std = {"S": stem}
            dia = {"s": dstem, "plain": plain, "u": self.conj.adverb(dstem)}
            word = (lemma, "形容詞", adj.where)
            for twhere, tcols in templates:
                cond, src_t, dia_t = tcols[:3]
                tails = tcols[3] if len(tcols) > 3 else "-"
                if cond == "word" and not own:
                    continue
                if cond == "ku" and any(f in adj.flags for f in BARE_KU_KEPT + ("no-ku",)):
                    continue
                if cond == "kept-ku" and not any(f in adj.flags for f in BARE_KU_KEPT):
                    continue
                src = fill(src_t, std, twhere)
                if dia_t == "=":
                    self.add("adjective", src, src, twhere, word=word)
                    continue
                out = self.source.expand(fill(dia_t, dia, twhere), twhere)
                if src == out and tails == "-":
                    continue
                self.add_with_tails("vocabulary" if own else "adjective", src, out, tails, twhere, word)

    def build_endings(self):
        sets = {}
        for where, cols in self.source.table(("forms", "endings.tsv"), 2, 4):
            if cols[0].startswith("@"):
                sets[cols[0][1:]] = [self.mora(item, where) for item in cols[1].split()]
                continue
            if len(cols) < 3:
                raise SourceError(f"{where}: expected set, source and dialect")
            kind, src_t, dia_t = cols[:3]
            tails = cols[3] if len(cols) > 3 else "-"
            moras = [{}] if kind == "-" else []
            if kind != "-":
                for name in kind.split("+"):
                    if name not in sets:
                        raise SourceError(f"{where}: unknown mora set {name}")
                    moras += sets[name]
            adjective = kind != "-" and all(name.startswith("adj") for name in kind.split("+"))
            for m in moras:
                src = fill(src_t, m, where)
                out = self.source.expand(fill(dia_t, m, where), where)
                # A mora before ば is a conditional's (読め of 読めば), else the form its placeholder names.
                key = "E" if src_t.startswith("{A}ば") else src_t[1:2]
                self.context = self.mora_context(src[0], adjective, key) if kind != "-" else self.te_context(src)
                self.add_with_tails("ending", src, out, tails, where)
            self.context = ""
            if kind != "-":
                self.mora_lines.add(where)

    def te_context(self, src):
        """A verb the ending follows where it starts like the te form's end (書い of ている,
        読ん of でいる, 読 of んでいる, 食べ of ちゃった); '' for any other ending."""
        if src.startswith("ちゃ"):
            src = "て" + src[2:]
        for v in self.verbs:
            te = self.conj.standard(v.lemma, v.cls)["TE"]
            for k in (2, 1):
                if len(te) > k and src.startswith(te[-k:]) and te[-k] in "てでん" and KANJI.search(te[:-k]):
                    if src.startswith(te[-k:]) and (k == 2 or src[0] in "てで"):
                        return te[:-k]
        return ""

    def mora_context(self, mora, adjective, key):
        """A word's stem the mora of an ending row ends (降 of 降らない, 高 of 高くて), so that
        the row is read where it stands; '' when the lexicon has none."""
        key = (mora, adjective, key if key in ("A", "I", "E") else "A")
        if key not in self.contexts:
            if adjective:
                found = [a.stem[:-1] for a in self.adjectives
                         if len(a.stem) >= 2 and a.stem[-1] == mora and KANJI.fullmatch(a.stem[-2])]
                self.contexts[key] = found[0] if found else ""
            else:
                self.contexts[key] = verb_context(self.verbs, self.conj, mora, key[2])
        return self.contexts[key]

    @staticmethod
    def mora(item, where):
        """A mora of a set, A, A/a or A/a/I: standard negative stem, dialect negative stem, continuative."""
        parts = item.split("/")
        if len(parts) == 1:
            parts = parts * 3
        elif len(parts) == 2:
            parts.append(parts[1])
        if len(parts) != 3:
            raise SourceError(f"{where}: mora {item} is not A, A/a or A/a/I")
        return dict(zip(("A", "a", "I"), parts))

    def build_pairs(self, family, *parts):
        for where, cols in self.source.table(parts, 2, 3):
            tails = cols[2] if len(cols) > 2 else "-"
            self.add_with_tails(family, cols[0], self.source.expand(cols[1], where), tails, where)

    def build_guards(self, family, *parts):
        for where, cols in self.source.table(parts, 1, 1):
            self.add(family, cols[0], cols[0], where)

    def build_lexicon_guards(self):
        """Guards drawn from the lexicon, so rows cannot fire inside other words."""
        self.build_nai_word_guards()
        self.build_verb_lookalike_guards()
        self.build_adjective_guards()
        self.build_compound_guards()
        self.build_ipadic_guards()

    def build_nai_word_guards(self):
        # Words that end in ない without being negatives. The guard stops before
        # the last い, so ～いから and ～いね still follow; where the dialect says
        # the adjective ない otherwise (ねー), the words take that form instead.
        lex = "lexicon-guard"
        nai = self.source.vars.get("NAI", "ない")
        for where, (word,) in self.source.table(("lexicon", "nai-words.tsv"), 1, 1):
            if word.endswith("ない") and len(word) > 2:
                # The adverbial form says its own stem (少なく → 少のう), or the ～くなる
                # after the guard would leave 少なうなる.
                self.add(lex, word[:-1] + "く", self.conj.adverb(word[:-1]), where)
            if nai != "ない" and word.endswith("ない"):
                self.add_with_tails(lex, word, word[:-2] + nai, "nai", where)
                if len(word) > 2:
                    # and its other forms stay (少なかった)
                    self.add(lex, word[:-1], word[:-1], where)
            elif word.endswith("い") and len(word) <= 2:
                # Too short to stop before い (汚い): the guard carries the endings.
                self.add_with_tails(lex, word, word, "adj", where)
            else:
                word = word[:-1] if word.endswith("い") and len(word) > 2 else word
                self.add(lex, word, word, where)

    def build_verb_lookalike_guards(self):
        # Verbs whose stem ends in て or で, and the potential of t-verbs, look
        # like contracted ～てる / ～てた / ～てない.
        lex = "lexicon-guard"
        endings = []
        for where, cols in self.source.table(("forms", "te-lookalikes.tsv"), 2, 3):
            if cols[2:] not in ([], ["read"]):
                raise SourceError(f"{where}: expected read or nothing after the dialect, not {cols[2]}")
            endings.append((where, cols[0], self.source.expand(cols[1], where), cols[2:] == ["read"]))
        for v in self.verbs:
            f = self.conj.standard(v.lemma, v.cls)
            word = self.verb_word(v)
            potential = (f["E"] + "る", "動詞", v.where)
            stems = []
            if v.cls == "1" and f["stem"][-1:] in ("て", "で"):
                stems.append(f["stem"])
            if v.cls == "t":
                stems.append(f["E"])
            for st in stems:
                for ewhere, ending, out, read in endings:
                    # An ending MeCab splits unlike the verb (勝|てっ|こ|ない) takes the word it reads there.
                    named = None if read else potential if v.cls == "t" else word
                    self.add(lex, st + ending, st + out, ewhere, word=named)
            # A past that ends in だ like the copula (泳いだ, 読んだ) stays, tails and all.
            if f["TA"].endswith("だ") and f["stem"]:
                self.add_with_tails(lex, f["TA"], f["TA"], "plain", v.where, self.verb_word(v)[:2] + ("",))

    def build_adjective_guards(self):
        # Evidential ～そう after an adjective stem is not the answer そう, and
        # 近くから is from nearby, not because it is near.
        lex = "lexicon-guard"
        for adj in self.adjectives:
            word = (adj.lemma, "形容詞", "")
            self.add(lex, adj.stem + "そう", adj.stem + "そう", adj.where, word=word)
            if "noun-ku" in adj.flags:
                self.add(lex, adj.stem + "くから", adj.stem + "くから", adj.where, word=word)

    def build_compound_guards(self):
        # Kanji compounds and katakana words in which a row's source could start:
        # a compound guarded this way is consumed before the row can fire inside it.
        lex = "lexicon-guard"
        row_starts = {}
        for row in self.rows:
            row_starts.setdefault(row.source[0], []).append(row)
        for file in ("compounds.tsv", "katakana.tsv"):
            for where, (word,) in self.source.table(("lexicon", file), 1, 1):
                for i in range(len(word)):
                    hits = [
                        r
                        for r in row_starts.get(word[i], ())
                        if word.startswith(r.source[: len(word) - i], i)
                        and self.rows[r.source].dialect != r.source
                    ]
                    if hits:
                        self.add(lex, word, word, where)
                        break

    def build_ipadic_guards(self):
        # Words of IPAdic in which a row would misfire (用いる against いる, 素早く against
        # 早く, この間違い against この間), commonest first.
        shorts = list(self.source.table(("lexicon", "short-sources.tsv"), 1, 2))
        finder = MisfireFinder(
            ((r.source, r.origin in self.mora_lines) for r in self.rows if r.dialect != r.source),
            SHORT_ROW,
            [cols[0] for _, cols in shorts if cols[1:] == ["across"]],
            (r.source for r in self.rows if r.family in ("phrase", "vocabulary") and r.dialect != r.source),
            (a.lemma for a in self.adjectives),
        )
        unguarded = {cols[0] for _, cols in self.source.table(("lexicon", "unguarded.tsv"), 1, 1)}
        found = {}
        for where, (surface, pos, base, stem, cost, seen) in self.source.table(("lexicon", "ipadic-words.tsv"), 6, 6):
            if surface in unguarded or base in unguarded:
                continue
            inflecting = pos.startswith(("動詞", "形容詞"))
            k = 0 if inflecting else finder.composed(surface)
            if k and int(seen) and surface not in self.rows:
                # The whole word converts, so that its row ends where the word does.
                row = self.rows[surface[:k]]
                self.add("ipadic-guard", surface, row.dialect + surface[k:], where,
                         weight=int(where.rsplit(":", 1)[1]), seen=int(seen))
                continue
            # A kana word may as well be the end of another (しかっ in 楽しかった, たいてい
            # in たたいている): only a particle of several letters (にとって) and a long verb
            # or adjective met in the corpus (なだめる) are guarded whole; any other is
            # only looked at for the rows named "across" after it (もの before ので).
            kana_only = not KANJI_OR_KATAKANA.search(surface)
            trusted = pos.startswith("助詞") or (inflecting and len(base) >= 4 and int(seen))
            short_kana = kana_only and not trusted
            if short_kana and not pos.startswith("名詞"):
                continue
            for guard, at in finder.guards(surface, int(stem), inflecting, short_kana):
                # An adjective's adverbial form may change its stem's last letter (つまらな →
                # つまらのう): a guard ending there leaves it to the ending row that does so.
                if (pos.startswith("形容詞") and at > 0 and guard == surface[: int(stem)] and len(guard) - 1 > at
                        and self.conj.adverb(guard) != guard + "う" and guard[:-1] not in self.rows):
                    guard = guard[:-1]
                if guard not in found:
                    found[guard] = (at, where, base, pos.split(",")[0] if inflecting or pos.endswith(",*") else pos, int(seen))
        kept = drop_redundant({g: v[0] for g, v in found.items()})
        for guard in sorted(kept):
            _, where, base, pos, seen = found[guard]
            if guard not in self.rows:
                self.add("ipadic-guard", guard, guard, where, word=(base, pos, ""),
                         weight=int(where.rsplit(":", 1)[1]), seen=seen)

    def build_register_rows(self):
        """Intensifiers and quoted labels keep the register of what the writer wrote."""
        self.build_degree_rows()
        self.build_label_guards()

    def build_degree_rows(self):
        # The scan cannot see a sentence's politeness, so an intensifier converts only
        # with a casual ending in the same row (とても寒いから → ぶち寒いけぇ) and stays
        # as written before the words of lexicon/degree-words.tsv otherwise (とても寒いです,
        # とても強い雨が降る見込みです).
        templates = {}
        for where, (kind, src_t, what) in self.source.table(("forms", "degree.tsv"), 3, 3):
            if what not in ("keep", "convert"):
                raise SourceError(f"{where}: expected keep or convert, not {what}")
            templates.setdefault(kind, []).append((where, src_t, what))
        intensifiers = [
            (where, word, self.rows[word].dialect)
            for where, (word,) in self.source.table(("lexicon", "intensifiers.tsv"), 1, 1)
            if word in self.rows and self.rows[word].dialect != word
        ]
        words = list(self.source.table(("lexicon", "degree-words.tsv"), 2, 2))
        for rank, (wwhere, (word, kind)) in enumerate(words, 1):
            if kind not in templates:
                raise SourceError(f"{wwhere}: unknown kind {kind}")
            forms = {"W": word, "S": word[:-1]}
            converted = []
            for twhere, src_t, what in templates[kind]:
                rest = fill(src_t, forms, twhere)
                converted.append((twhere, rest, self.rows.convert(rest) if what == "convert" else None))
            for iwhere, intensifier, dialect in intensifiers:
                for twhere, rest, out in converted:
                    src = intensifier + rest
                    if out is None:
                        self.degree_guards.append((src, intensifier))
                    self.add("register", src, src if out is None else dialect + out,
                             f"{twhere} + {wwhere} + {iwhere}", weight=rank)

    def tag_registers(self):
        # Every converting row names the registers it serves: a word of lexicon/registers.tsv
        # its own (とても → ぶち is casual), any other row the first line of forms/registers.tsv
        # that fits it. A guard kept for an intensifier (とても寒い) serves the registers its
        # intensifier's row does not, so a casual sentence is left to that row.
        def names(where, registers):
            listed = registers.split(",")
            if not listed or any(n not in REGISTERS for n in listed):
                raise SourceError(f"{where}: registers are a comma-separated list of {', '.join(REGISTERS)}, "
                                  f"not {registers}")
            return ",".join(n for n in REGISTERS if n in listed)

        words = [(word, names(where, registers))
                 for where, (word, registers) in self.source.table(("lexicon", "registers.tsv"), 2, 2)]
        words.sort(key=lambda w: -len(w[0]))
        rules = []
        for where, (family, pos, holds, registers) in self.source.table(("forms", "registers.tsv"), 4, 4):
            if family != "*" and family not in FAMILY_RANKS:
                raise SourceError(f"{where}: unknown family {family}")
            try:
                pattern = None if holds == "*" else re.compile(holds)
            except re.error as e:
                raise SourceError(f"{where}: {e}") from e
            rules.append((family, pos, pattern, names(where, registers)))
        for r in self.rows:
            if r.dialect == r.source:
                continue
            own = next((reg for word, reg in words if r.source.startswith(word)), None)
            if own is not None and r.family in ("vocabulary", "phrase", "register"):
                r.register = own
                continue
            r.register = next((reg for family, pos, pattern, reg in rules
                               if family in ("*", r.family) and pos in ("*", r.pos)
                               and (pattern is None or pattern.search(r.dialect))), "")
        for src, intensifier in self.degree_guards:
            served = self.rows[intensifier].register.split(",") if intensifier in self.rows else []
            if src in self.rows and self.rows[src].dialect == src and served != [""]:
                self.rows[src].register = ",".join(n for n in REGISTERS if n not in served)

    def build_label_guards(self):
        # A word of the vocabulary alone in quotation brackets is a label, a button or
        # a message as the text shows it (「だめ」と書いてある), not speech in the dialect.
        pairs = list(self.source.table(("forms", "labels.tsv"), 2, 2))
        words = [
            r for r in self.rows
            if r.family == "vocabulary" and r.tail_rank == 0 and r.dialect != r.source
            and len(r.source) <= LABEL_WORD
        ]
        for where, (opening, closing) in pairs:
            for r in words:
                src = opening + r.source + closing
                self.add("register", src, src, f"{where} + {r.origin}")

    def build_negative_tails(self):
        # Every row that turns a negative into ん (食べてない → 食べとらん, しなきゃいけない →
        # せんにゃいけん) takes the neg tails marked keep, whatever its own tails, and every row
        # that turns its past into んかった (眠れなかった → 眠れんかった) the plain tail ん: the ん
        # of a following ～んだ would otherwise be left after it (食べとらんんだ, 眠れんかったんだ).
        neg = [t for t in self.tails.get("neg", []) if t[3]]
        past = [t[:3] + (True,) for t in self.tails.get("plain", []) if t[0] == "ん"]
        for r in list(self.rows):
            # じゃない said ん (じゃん) asks for agreement and is no negative.
            if r.dialect == r.source or r.source.endswith("じゃない"):
                continue
            if r.source.endswith("ない") and r.dialect.endswith("ん"):
                tails = neg
            elif r.source.endswith("なかった") and r.dialect.endswith("んかった"):
                tails = past
            else:
                continue
            self.context = r.context
            for ts, td, rank, keep in tails:
                old = self.rows.rows.get(r.source + ts)
                if old is None:
                    self.add(r.family, r.source + ts, r.dialect + td, r.origin, rank,
                             (r.lemma, r.pos, r.lexicon), keep=keep)
                elif old.dialect == r.dialect + td:
                    old.keep = keep  # the row's own tail variant, kept as the others are
        self.context = ""

    def tag_line_ends(self):
        # A row cannot hold a line end, so a sentence ended by the line rather than by 。
        # (それは嘘だ) is named in the row map: the row ending in 。, as it stands without it.
        for r in self.rows:
            if len(r.source) > 1 and r.source.endswith(STOP) and r.dialect.endswith(STOP):
                r.line_end = f"{r.source[:-1]},{r.dialect[:-1]}"

    def build(self):
        """The rows in dictionary order and the rows dropped over the cap."""
        self.build_pairs("phrase", self.dialect, "phrases.tsv")
        self.build_guards("guard", "lexicon", "guards.tsv")
        self.build_guards("guard", self.dialect, "guards.tsv")
        self.build_pairs("vocabulary", self.dialect, "vocabulary.tsv")
        self.build_verbs()
        self.build_adjectives()
        self.build_endings()
        self.build_negative_tails()
        self.build_lexicon_guards()
        self.build_register_rows()
        self.tag_registers()
        self.tag_line_ends()
        return self.rows.select(self.max_rows, self.corpus)
