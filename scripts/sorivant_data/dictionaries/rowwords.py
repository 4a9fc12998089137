"""The head word of each row the lexicon does not name (phrases, vocabulary, endings, guards):
lexicon/row-words.tsv, the word MeCab with IPAdic reads over the row's first changed letter
(the first letter for a guard).

Where the row fires in the corpus, that is the word most of those readings agree on: what the
word-aware conversion will see there. Elsewhere the row is read on its own, after a word of the
lexicon where it starts with the mora of a verb's or an adjective's ending (らない is read in
降らない, so that ない is the auxiliary and not the adjective). A row that changes the ending
of whatever word it stands in names the part of speech alone."""
import collections
import os
import shutil
import subprocess

from ..audit.analyser import SPLITS
from .conjugation import KANJI
from .sources import SourceError, read_dialects, read_table

TABLE = "row-words.tsv"
HEADER = (
    "# Written by scripts/extract-ipadic-words. row source <TAB> letter of the row's change in it (from 0)\n"
    "# <TAB> base form <TAB> part of speech of the word there, as IPAdic gives them (no base form: the\n"
    "# row changes the ending of any word of that part of speech)\n"
)
INFLECTING = ("動詞", "形容詞")
# The share of a row's readings in the corpus that must agree for it to name their word.
AGREEING = 0.9
# IPAdic reads the て of ～ている, ～てる, ～てた as the particle or as the contracted verb てる
# by the words around it (気になってたんだ: てる; 見てないで: て), so a row that changes it
# names no word.
TE_WORDS = {("て", "助詞,接続助詞"), ("で", "助詞,接続助詞"), ("てる", "動詞"), ("でる", "動詞")}
# Adjectives' stems, before which an ending row that starts like an adjective's ending is read:
# 寒 for く, か, け (寒くて), 嬉 for しく, しかっ, しけれ (嬉しくなって, not 敷く).
ADJECTIVE = "寒"
SHIKU_ADJECTIVE = "嬉"
# The endings after an adjective's い (寒いね、 寒いなあ), which alone read as other words (稲).
ADJECTIVE_ENDS = ("いね", "いなあ", "いなぁ", "いな。", "いな！")


def change_at(source, dialect):
    """Where the row first changes its text (0 for a guard); a row that only puts letters in
    (じゃない? → じゃないん?) changes the word before them."""
    if source == dialect:
        return 0
    a = 0
    while a < min(len(source), len(dialect)) and source[a] == dialect[a]:
        a += 1
    if a == len(source) or (a > 0 and dialect.endswith(source[a:]) and len(dialect) > len(source)):
        a -= 1
    return max(a, 0)


def reading(row):
    """(source, letter of its change) the table is looked up by."""
    return row.source, change_at(row.source, row.dialect)


def contexts(row):
    """What MeCab may read the source after, best first: the word the builder names (降 of
    降らない), an adjective for an adjective's ending (寒 of くて), then nothing."""
    out = [row.context] if row.context else []
    if row.source.startswith(("しく", "しかっ", "しけれ")):
        out.append(SHIKU_ADJECTIVE)
    if row.source[0] in "くかけ" or row.source.startswith(ADJECTIVE_ENDS):
        out.append(ADJECTIVE)
    return out + [""]


def pos_name(pos1, pos2):
    """The row map's part of speech: 動詞, 形容詞, 助動詞 alone; others with their first subdivision."""
    if pos1 in INFLECTING or pos2 in ("", "*"):
        return pos1
    return f"{pos1},{pos2}"


def read_table_file(lexicon):
    """(source, letter) -> (base form, part of speech); None for a tree without the table."""
    path = os.path.join(lexicon, TABLE)
    if not os.path.exists(path):
        return None
    return {(cols[0], int(cols[1])): (cols[2], cols[3]) for _, cols in read_table(path, 4, 4, f"lexicon/{TABLE}")}


def fill(rows, table):
    """Gives each row without a word the one the table reads for it."""
    missing = []
    for r in rows:
        if r.lemma or r.pos:
            continue
        word = table.get(reading(r))
        if word is None:
            missing.append(r)
            continue
        r.lemma, r.pos = word
    if missing:
        names = ", ".join(f"{r.source} [{r.describe()}]" for r in missing[:5])
        raise SourceError(f"lexicon/{TABLE} has no word for {len(missing)} rows ({names} ...): "
                          "run scripts/extract-ipadic-words")


def _mecab(lines, mecab_dir):
    """Each line's words as (surface, part of speech, subdivision, base form)."""
    if not shutil.which("mecab"):
        raise SourceError("mecab is not installed (Debian packages mecab, mecab-ipadic, mecab-ipadic-utf8)")
    command = ["mecab", "-d", mecab_dir, "-b", "4194304", "-F", "%m\t%f[0]\t%f[1]\t%f[6]\n", "-E", "EOS\n"]
    try:
        done = subprocess.run(command, input="".join(t + "\n" for t in lines).encode("utf-8"),
                              capture_output=True, check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        raise SourceError(f"mecab: {e}") from e
    sentences, tokens = [], []
    for line in done.stdout.decode("utf-8", errors="replace").split("\n"):
        if line == "EOS":
            sentences.append(tokens)
            tokens = []
        elif line:
            cells = line.split("\t") + ["", "", ""]
            parts = SPLITS.get(cells[0])
            # The units the analysis reads as their parts (ちょっとした) are read so here.
            tokens += [[surface, *(pos.split(",") + [""])[:2], base] for surface, pos, _, _, base in parts] \
                if parts else [cells[:4]]
    if len(sentences) != len(lines):
        raise SourceError(f"mecab gave {len(sentences)} analyses for {len(lines)} rows")
    return sentences


def _placed(text, words):
    """The words with the letter each starts at: MeCab leaves spaces out of its words."""
    out, at = [], 0
    for surface, pos1, pos2, base in words:
        found = text.find(surface, at)
        at = found if found >= 0 else at
        out.append((at, surface, pos1, pos2, base))
        at += len(surface)
    return out


def _word_at(text, words, at, start):
    """(base form, part of speech) of the word over letter at, for a row starting at start.
    A word that starts before the row (the row changes its ending, whatever the word: 降らない,
    寒くて) gives the part of speech alone when it inflects, None otherwise."""
    for begin, surface, pos1, pos2, base in _placed(text, words):
        if begin <= at < begin + len(surface):
            if begin < start:
                return ("", pos_name(pos1, pos2)) if pos1 in INFLECTING else None
            return surface if base in ("*", "") else base, pos_name(pos1, pos2)
    return None


def analyse(rows, mecab_dir):
    """For each row (source, letter, contexts): the word over the letter, read after the first
    context that stays a word of its own."""
    wanted = sorted(set(rows))
    lines = sorted({c + s for s, _, cs in wanted for c in cs})
    words = dict(zip(lines, _mecab(lines, mecab_dir)))
    out = {}
    for source, at, cs in wanted:
        for c in cs:
            word = _word_at(c + source, words[c + source], len(c) + at, len(c))
            if word is not None:
                out.setdefault((source, at), word)
                break
        else:
            raise SourceError(f"mecab's words for {source!r} do not cover letter {at + 1}")
    return out


def write(path, words):
    lines = [f"{s}\t{at}\t{lemma}\t{pos}\n" for (s, at), (lemma, pos) in sorted(words.items())]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER + "".join(lines))


def extract(source, mecab_dir, corpus=(), reading_corpus=()):
    """The table for every row of every dialect, kept or dropped, that the lexicon names no word
    for: the word MeCab reads at the row's change where the row fires in reading_corpus (what
    the analysis will see there), where most readings agree; else the word of the row read on
    its own."""
    from .builder import Builder
    from .main import MAX_ROWS
    from .rows import RowSet

    wanted = set()
    hits = collections.defaultdict(list)  # (source, letter) -> [(sentence, letter in it)]
    for dialect, _ in read_dialects(source):
        rows, dropped = Builder(source, dialect, MAX_ROWS, corpus).build()
        unnamed = [r for r in rows + dropped if not r.lemma and not r.pos]
        wanted.update(reading(r) + (tuple(contexts(r)),) for r in unnamed)
        kept = RowSet()
        kept.rows = {r.source: r for r in rows}
        asked = {r.source: reading(r) for r in rows if not r.lemma and not r.pos}
        longest = max((len(r.source) for r in rows), default=0)
        for n, sentence in enumerate(reading_corpus):
            at = 0
            for src, piece in kept.scan(sentence, longest):
                if src in asked:
                    hits[asked[src]].append((n, at, at + asked[src][1]))
                at += len(piece)
    words = analyse(wanted, mecab_dir)
    conjunctions = set()
    needed = sorted({n for found in hits.values() for n, _, _ in found})
    read = dict(zip(needed, _mecab([reading_corpus[n] for n in needed], mecab_dir)))
    # A row MeCab reads alone as a conjunction made of the copula (だから, だが, なので) is
    # the copula and a particle inside a sentence (雨だから): either reading is its word, so
    # it names none.
    for key, (lemma, pos) in list(words.items()):
        if pos == "接続詞" and lemma.startswith(key[0][key[1]:]) and lemma[:1] in ("だ", "な"):
            words[key] = ("", pos)
            conjunctions.add(key)
    for key, found in hits.items():
        votes = collections.Counter()
        for n, start, at in found:
            word = _word_at(reading_corpus[n], read[n], at, start)
            if word is not None:
                votes[word] += 1
        if votes:
            (lemma, pos), n = min(votes.items(), key=lambda kv: (-kv[1], kv[0]))
            # A row MeCab reads as several words where it fires names the commonest's part of
            # speech alone, so that no reading of the others holds it back.
            words[key] = (lemma, pos) if n >= AGREEING * sum(votes.values()) and key not in conjunctions \
                else ("", pos)
    for key, word in words.items():
        if word in TE_WORDS:
            words[key] = ("", word[1])
    return words


def verb_context(verbs, conj, mora, key):
    """A verb's stem that the mora ends the form key of (降 for ら of 降らない, A), or ''."""
    for v in verbs:
        form = conj.standard(v.lemma, v.cls).get(key, "")
        if len(form) >= 2 and form[-1] == mora and KANJI.fullmatch(form[-2]):
            return form[:-1]
    return ""
