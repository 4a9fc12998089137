"""The rows of one dictionary: who made each, which wins a tie, which survive the cap."""
from dataclasses import dataclass

from .sources import SourceError

# The engine keeps only this many characters of a row's dialect text.
MAX_DIALECT_CHARS = 20


def is_double_byte_start(text):
    # The conversion only looks for rows where a double-byte character stands.
    try:
        return len(text[0].encode("cp932")) == 2
    except UnicodeEncodeError:
        return False


# Lower rank wins a tie on the same source and survives the row cap longer.
FAMILY_RANKS = {
    "phrase": 0,
    "guard": 1,
    "vocabulary": 2,
    "verb-word": 3,
    "verb": 4,
    "adjective": 5,
    "lexicon-guard": 6,
    "register": 7,
    "ending": 8,
    "ipadic-guard": 9,
}

# Families that generate forms: two of their lemmas spelling one form alike keep it standard.
GENERATED = ("verb", "adjective", "ending")


@dataclass
class Row:
    source: str
    dialect: str
    family: str
    origin: str  # the source file and line: forms/verbs.tsv:7
    tail_rank: int = 0  # 0 for the row itself, n for the n-th tail of its kind
    lemma: str = ""
    pos: str = ""
    lexicon: str = ""  # the lexicon line the word came from: lexicon/verbs.tsv:120
    weight: int = 0  # how rare the word is (its place in a commonest-first list)
    seen: int = 0  # how often the word was met in a corpus
    keep: bool = False  # a tail variant that stays whenever its row does (forms/tails.tsv)
    register: str = ""  # the sentence registers the row belongs to (casual,polite,written); '' any
    line_end: str = ""  # "source,dialect" of the row where a line end stands for its final 。
    context: str = ""  # what MeCab reads before the source to name its word (降 before らない)

    @property
    def rank(self):
        return FAMILY_RANKS[self.family]

    @property
    def precedence(self):
        return (self.rank, self.tail_rank)

    @property
    def where(self):
        """The row's origin as the row map and the build's messages give it."""
        return f"{self.origin} + {self.lexicon}" if self.lexicon else self.origin

    def describe(self):
        return f"{self.where} {self.lemma}" if self.lemma else self.where


class RowSet:
    """Rows by source. The row of lower precedence wins; equal precedence with another
    dialect text is a conflict (generated families) or an error (hand-written ones)."""

    def __init__(self):
        self.rows = {}
        self.conflicts = []

    def __contains__(self, source):
        return source in self.rows

    def __getitem__(self, source):
        return self.rows[source]

    def __iter__(self):
        return iter(self.rows.values())

    def add(self, row):
        where = row.describe()
        if not row.source:
            raise SourceError(f"{where}: empty source")
        if not is_double_byte_start(row.source):
            raise SourceError(f"{where}: source {row.source!r} starts with a single-byte character and can never match")
        if "," in row.source:
            raise SourceError(f"{where}: source {row.source!r} holds a comma")
        if len(row.dialect) > MAX_DIALECT_CHARS:
            raise SourceError(f"{where}: dialect text {row.dialect!r} is longer than {MAX_DIALECT_CHARS} characters")
        if not row.dialect:
            raise SourceError(f"{where}: empty dialect text")
        old = self.rows.get(row.source)
        if old is None or row.precedence < old.precedence:
            self.rows[row.source] = row
        elif old.precedence == row.precedence and old.dialect != row.dialect:
            if row.family in GENERATED:
                # Two lemmas share this surface form: keep it standard.
                self.conflicts.append(f"{row.source}: {old.dialect} ({old.describe()}) / {row.dialect} ({where})")
                row.dialect = row.source
                row.lemma = row.pos = ""
                self.rows[row.source] = row
            else:
                raise SourceError(f"{where}: {row.source} is already {old.dialect} ({old.describe()})")

    def scan(self, text, longest=None):
        """The engine's greedy scan: yields (row source or None, the text it stands for)."""
        if longest is None:
            longest = max((len(s) for s in self.rows), default=0)
        i = 0
        while i < len(text):
            if is_double_byte_start(text[i]):
                for k in range(min(longest, len(text) - i), 0, -1):
                    if text[i : i + k] in self.rows:
                        yield text[i : i + k], text[i : i + k]
                        i += k
                        break
                else:
                    yield None, text[i]
                    i += 1
            else:
                yield None, text[i]
                i += 1

    def fired(self, sentences):
        """How often each row fires when the sentences are converted (source -> count)."""
        longest = max((len(s) for s in self.rows), default=0)
        counts = {}
        for text in sentences:
            for src, _ in self.scan(text, longest):
                if src is not None:
                    counts[src] = counts.get(src, 0) + 1
        return counts

    def convert(self, text):
        """The text as the rows so far convert it."""
        return "".join(self.rows[src].dialect if src is not None else piece for src, piece in self.scan(text))

    def select(self, max_rows, corpus=()):
        """The rows in dictionary order (longest source first, then by code point, so
        none shadows another) and the rows dropped over max_rows. Kept first: every
        row without a tail (and each tail variant marked keep), then any row that fires on the corpus (the more often the
        better), the guards of lexicon words met in the lexicon's corpus, the tail
        variants (the endings' before the words', each in the order their kinds list them), and last the guards of lexicon
        words never met, commonest first."""
        rows = sorted(self.rows.values(), key=lambda r: (-len(r.source), r.source))
        if len(rows) <= max_rows:
            return rows, []
        fired = self.fired(corpus)

        def need(r):
            lexicon = r.family == "ipadic-guard"
            if (r.tail_rank == 0 or r.keep) and not lexicon:
                tier = 0
            elif r.source in fired:
                tier = 1
            elif lexicon and r.seen:
                tier = 2
            else:
                tier = 3 if not lexicon else 4
            # An ending's tail serves every word the ending follows (行かないから), a word's
            # tail that word alone (降っているから): the endings' outlast the words'.
            generic = 0 if tier == 3 and r.family == "ending" else 1
            return (tier, -fired.get(r.source, 0), generic, r.rank, r.tail_rank, r.weight, len(r.source), r.source)

        keep = {r.source for r in sorted(rows, key=need)[:max_rows]}
        return [r for r in rows if r.source in keep], [r for r in rows if r.source not in keep]

