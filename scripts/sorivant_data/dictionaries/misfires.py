"""Where a row would fire across or inside a word of the lexicon, and the guard that stops it."""
import re

from .conjugation import KANJI

HIRAGANA = re.compile(r"[\u3041-\u3096]+")


class MisfireFinder:
    """Finds, for a word, the rows that change text inside it: a row starting after
    the word's first letter (inside it, or running on past its end), a row that
    ends inside the word after starting before it, or a row that is the start of a
    longer word.

    Only short rows are looked at: a long row that runs across a word's edge is
    written for that context. A row that shares a single letter with the word
    across its edge, or that ends inside the word, is taken only when it starts
    with a short source named "across" (ので after もの, この間 before 間違い): most
    such meetings never occur in text.
    An ending row (a mora and its ending, しくない) starting at the last letter of
    an inflecting word's stem converts that word's own ending and is no misfire."""

    def __init__(self, rows, longest, across, words=(), reserved=()):
        # rows: (source, is an ending row) of the rows that change their text
        self.rows = dict(rows)
        self.reserved = set(reserved)  # words a guard must not be (強い, whose endings convert)
        self.words = set(words)  # sources of the rows that stand for a word of their own (本当)
        self.longest = longest
        self.across = {src for src in self.rows if any(src.startswith(s) for s in across)}
        self.starts = {}  # proper prefix -> [source]
        self.ends = {}  # proper suffix -> [(source, where it splits)]
        for src in sorted(self.rows):
            for k in range(1, len(src)):
                self.starts.setdefault(src[:k], []).append(src)
                self.ends.setdefault(src[k:], []).append((src, k))

    def guards(self, surface, stem_length, inflecting, short_kana=False):
        """The guards that stop every misfire in the word, as (guard, where the row
        starts in it, negative where the row runs across the word's end): each the
        shortest text that holds the misfire and starts where the word or the row
        starts, one letter longer than the row where both start together. A short kana word may be the end of another word (板 in 書いた), so
        only the rows named "across" are looked for after it (もの before ので)."""
        found = set()
        if short_kana:
            for i in range(1, len(surface)):
                for src in self.starts.get(surface[i:], ()):
                    if src in self.across:
                        found.add((surface[:i] + src, -i))
            return found
        n = len(surface)
        if not inflecting and self.composed(surface):
            return found
        for i in range(min(n, stem_length)):
            own_ending = inflecting and i >= stem_length - 1
            for k in range(1, n - i + 1):
                src = surface[i : i + k]
                if (i == 0 and (k == n or k >= stem_length)) or src not in self.rows:
                    continue
                if k > self.longest and not inflecting:
                    continue
                if own_ending and self.rows[src]:
                    continue
                found.add((self.stop(surface, i, k, stem_length, inflecting), i))
            if i > 0:
                inside = surface[i:]
                for src in self.starts.get(inside, ()):
                    if (own_ending and self.rows[src]) or (len(src) > self.longest and not inflecting):
                        continue
                    if len(inside) > 1:
                        found.add((self.stop(surface, i, len(inside), stem_length, inflecting), i))
                    elif src in self.across:
                        found.add((surface[:i] + src, -i))
        for j in range(1, min(n, stem_length + 1)):
            if not KANJI.search(surface[: j + 1]):
                continue
            for src, k in self.ends.get(surface[:j], ()):
                if src in self.across and len(src) <= self.longest:
                    found.add((src[:k] + surface[: j + 1], 0))
        return found

    def composed(self, surface):
        """How long the word's row is that a word starts with and goes on from in kana,
        0 for none: such a word (早くから, 本当は, ちょっとした) is the row's word and a
        particle or an ending, and converts as they do."""
        for k in range(len(surface) - 1, 1, -1):
            if surface[:k] in self.words and HIRAGANA.fullmatch(surface[k:]):
                return k
        return 0

    def stop(self, surface, i, k, stem_length, inflecting):
        """The guard for a row at i, k letters long, inside the word. In a word that
        does not inflect it is the word up to the row's end (手だし, not 手だ, which ends
        苦手だ too); in a verb or an adjective it stops at the stem's end, so that the
        word's own ending still converts (用い of 用いる, then るから). A kana-only guard
        takes three letters, as a kana word of two may end another. Where both start
        together the guard is one letter longer than the row."""
        if i == 0:
            return surface[: k + 1]
        end = min(i + k, stem_length) if inflecting else i + k
        end = max(end, i + 1)
        if not KANJI.search(surface[:end]):
            end = max(end, min(i + k, 3))
        stop = surface[:end]
        # A guard that is itself a row's source would lose to that row, and one that is a word of
        # its own (強い of 強いる) would keep that word's endings from converting (強いから).
        if stop not in self.rows and stop not in self.reserved:
            return stop
        return surface[: i + k + (1 if i + k < len(surface) else 0)]


def drop_redundant(guards):
    """Leaves out a guard across a word's end that ends in another such guard (もので
    covers 買いもので). guards maps text to where its row starts, negative for the
    guards across a word's end."""

    def covered(g, at):
        return at < 0 and any(guards.get(g[q:], 0) < 0 and -guards[g[q:]] <= -at - q for q in range(1, -at + 1))

    return {g: at for g, at in guards.items() if not covered(g, at)}
