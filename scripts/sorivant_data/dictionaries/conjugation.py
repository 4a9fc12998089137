"""Verb and adjective forms, from the tables in forms/ (classes, sounds, Western forms, aspects)."""
import re

from .sources import SourceError

# The standard forms of forms/classes.tsv, in column order: negative, continuative,
# dictionary, conditional, volitional, te and ta.
KEYS = ("A", "I", "U", "E", "O", "TE", "TA")

KANJI = re.compile(r"[\u3005\u4e00-\u9fff]")


class Conjugation:
    def __init__(self, source):
        self.classes = {}
        for where, cols in source.table(("forms", "classes.tsv"), 1 + len(KEYS), 1 + len(KEYS)):
            self.classes[cols[0]] = tuple("" if c == "-" else c for c in cols[1:])
        self.sounds = {}
        for where, (name, letters, become) in source.table(("forms", "sounds.tsv"), 3, 3):
            if len(letters) != len(become):
                raise SourceError(f"{where}: {len(letters)} letters become {len(become)}")
            self.sounds[name] = dict(zip(letters, become))
        self.western = {}
        for where, (cls, form, ending) in source.table(("forms", "western.tsv"), 3, 3):
            if cls not in self.classes:
                raise SourceError(f"{where}: unknown class {cls}")
            self.western.setdefault(cls, []).append((form, self.sound_ending(ending, where)))
        self.adverbial = []
        for where, (letters, ending) in source.table(("forms", "adverbial.tsv"), 2, 2):
            if letters.startswith("@"):
                letters = "".join(self.sound(letters[1:], where))
            self.adverbial.append((letters, self.sound_ending(ending, where)))
        self.aspects = {}
        for where, (aspect, stem) in source.table(("forms", "aspects.tsv"), 2, 2):
            self.aspects[aspect] = stem
        self.te_shift = self.sound("te-contracted", "forms/sounds.tsv")

    def sound(self, name, where):
        if name not in self.sounds:
            raise SourceError(f"{where}: unknown sound change {name}")
        return self.sounds[name]

    def sound_ending(self, ending, where):
        """An ending, optionally after a sound change of the stem's last letter (a-o:うて)."""
        name, colon, text = ending.partition(":")
        if not colon:
            return None, ending
        return self.sound(name, where), text

    @staticmethod
    def shifted(stem, sound):
        if sound is None or not stem or stem[-1] not in sound:
            return stem
        return stem[:-1] + sound[stem[-1]]

    def lemma_ending(self, cls):
        return self.classes[cls][KEYS.index("U")]

    def standard(self, lemma, cls):
        """Standard forms: A I U E O TE TA, TEs (the te form without て) and stem."""
        stem = lemma[: len(lemma) - len(self.lemma_ending(cls))]
        f = {k: stem + e for k, e in zip(KEYS, self.classes[cls])}
        f["stem"] = stem
        f["TEs"] = f["TE"][:-1]
        return f

    def dialect(self, lemma, cls, aspect):
        """Dialect forms in lower case: a i u e o te ta, tes, to (the contracted te) and P the aspect stem."""
        s = self.standard(lemma, cls)
        stem = s["stem"]
        d = {k.lower(): v for k, v in s.items() if k != "stem"}
        for form, (sound, ending) in self.western.get(cls, ()):
            d[form] = self.shifted(stem, sound) + ending
        d["to"] = self.shifted(d["te"], self.te_shift)
        d["tes"] = d["te"][:-1]
        d["P"] = fill_forms(self.aspects[aspect], d)
        return d

    def adverb(self, stem):
        """The Western adverbial form of an adjective stem: 寒 → 寒う, 嬉し → 嬉しゅう, たか → たこう."""
        for letters, (sound, ending) in self.adverbial:
            if letters == "*" or stem[-1] in letters:
                return self.shifted(stem, sound) + ending
        return stem


def fill_forms(template, forms):
    return re.sub(r"\{(\w+)\}", lambda m: forms[m.group(1)], template)
