"""The words of IPAdic in which a short source could misfire, and the verbs and adjectives
that end in one of the lexicon's (呼び出す, 見苦しい): lexicon/ipadic-words.tsv.

IPAdic's dictionary CSVs (EUC-JP, from the mecab-ipadic package) list every word with
its part of speech, base form and word cost. How common a word is comes from how often
MeCab reads it in the Japanese manual pages (manpages-ja), then from its cost (lower
is commoner)."""
import atexit
import collections
import sys
import os
import shutil
import subprocess

from ..audit import manpages
from ..audit.analyser import AnalyserError, find_dictionary
from ..audit.sentences import japanese_sentences

from ..paths import SOURCE
from . import rowwords
from .main import corpus_files, read_corpus
from .sources import SourceError, read_table

# The CSVs of words a reader meets in running text; names, places, numbers,
# particles, auxiliaries and affixes are left out.
WORD_FILES = (
    "Adj.csv", "Adnominal.csv", "Adverb.csv", "Conjunction.csv", "Interjection.csv",
    "Noun.adjv.csv", "Noun.adverbal.csv", "Noun.csv", "Noun.demonst.csv", "Noun.nai.csv",
    "Noun.others.csv", "Noun.verbal.csv", "Postp-col.csv", "Verb.csv",
)
INFLECTING = ("動詞", "形容詞")
HEADER = (
    "# Written by scripts/extract-ipadic-words. surface <TAB> part of speech <TAB> base form <TAB> stem length\n"
    "# <TAB> word cost <TAB> times MeCab reads the word in the manual pages; commonest first\n"
)
# The line naming the pages counted; the test of the table reads it back.
PAGES_LINE = "# pages: {package} {version}\n"


def read_short_sources(path):
    """(text, across): across also takes the words that end in the text's first letters."""
    return [(cols[0], len(cols) > 1 and cols[1] == "across") for _, cols in read_table(path, 1, 2, os.path.basename(path))]


def stem_length(surface, base, pos):
    """The letters of an inflecting word before its ending (用い of 用いれ, 素早 of 素早く)."""
    if pos not in INFLECTING:
        return len(surface)
    stem = base[:-1]
    n = 0
    while n < min(len(stem), len(surface)) and stem[n] == surface[n]:
        n += 1
    return n


def risky(surface, pos, shorts, stems, seen):
    """Whether a short source stands in the word after its first letter, or starts a
    longer word, or the word ends in the letters it starts with or starts with the
    letters it ends in (across: もの of ので, 間隔 of この間); or, for a
    verb or adjective met in the corpus, whether a stem of the lexicon stands in it."""
    if seen and pos in INFLECTING and any(surface.find(stem, 1) > 0 for stem in stems):
        return True
    for text, across in shorts:
        at = surface.find(text, 1)
        if at > 0 or (surface.startswith(text) and len(surface) > len(text)):
            return True
        if across and any(
            (len(surface) > k and surface.endswith(text[:k]))
            or (len(surface) > len(text) - k and surface.startswith(text[k:]))
            for k in range(1, len(text))
        ):
            return True
    return False


def page_sentences(pages):
    return japanese_sentences(manpages.corpus_paragraphs(paths=pages))


def corpus_counts(mecab_dic, sentences):
    """(surface, base form) -> how often MeCab reads that word in the manual pages."""
    text = "".join(s + "\n" for s in sentences)
    # One word a line, surface and base form; nothing at a sentence's end.
    if not shutil.which("mecab"):
        raise SourceError("mecab is not installed (Debian packages mecab, mecab-ipadic, mecab-ipadic-utf8)")
    command = ["mecab", "-d", find_dictionary(folder=mecab_dic), "-b", "4194304", "-F", "%m\t%f[6]\n", "-E", ""]
    try:
        done = subprocess.run(command, input=text.encode("utf-8"), capture_output=True, check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        raise SourceError(f"mecab: {e}") from e
    counts = collections.Counter()
    for line in done.stdout.decode("utf-8", errors="replace").split("\n"):
        surface, tab, base = line.partition("\t")
        if tab:
            counts[(surface, base if base != "*" else surface)] += 1
    return counts


def read_stems(lexicon):
    """The stems of the lexicon's verbs and adjectives (出 of 出す), which compounds end in."""
    stems = set()
    for name, ending_of in (("verbs.tsv", lambda cols: cols[0][-1:]), ("adjectives.tsv", lambda cols: "い")):
        for _, cols in read_table(os.path.join(lexicon, name), 1, 3, name):
            if not cols[0].endswith("する"):
                stems.add(cols[0][: -len(ending_of(cols))] or cols[0])
    return sorted(s for s in stems if s)


def extract(ipadic_dir, shorts, stems, counts, pages_line=""):
    words = {}
    for name in WORD_FILES:
        path = os.path.join(ipadic_dir, name)
        if not os.path.exists(path):
            raise SourceError(f"{path}: missing (the mecab-ipadic package installs it)")
        with open(path, encoding="euc-jp") as f:
            for n, line in enumerate(f, 1):
                cols = line.rstrip("\n").split(",")
                if len(cols) < 11:
                    raise SourceError(f"{path}:{n}: expected 13 comma-separated fields, got {len(cols)}")
                surface, cost, pos, pos2, base = cols[0], int(cols[3]), cols[4], cols[5], cols[10]
                if not risky(surface, pos, shorts, stems, counts[(surface, base)] > 0):
                    continue
                key = (surface, f"{pos},{pos2}", base)
                words[key] = min(cost, words.get(key, cost))
    order = sorted(words.items(), key=lambda kv: (-counts[(kv[0][0], kv[0][2])], kv[1], kv[0]))
    lines = [
        f"{s}\t{p}\t{b}\t{stem_length(s, b, p.split(',')[0])}\t{c}\t{counts[(s, b)]}\n" for (s, p, b), c in order
    ]
    return HEADER + pages_line + "".join(lines)


def main(argv=None):
    import argparse

    lexicon = os.path.join(SOURCE, "lexicon")
    ap = argparse.ArgumentParser(description="Writes data/source/lexicon/ipadic-words.tsv from IPAdic's CSVs.")
    ap.add_argument("--ipadic", default="/usr/share/mecab/dic/ipadic", help="IPAdic's CSVs (mecab-ipadic)")
    ap.add_argument("--mecab-dic", help="MeCab's IPAdic folder (default: mecab-ipadic-utf8's)")
    ap.add_argument("--man", default=manpages.DEFAULT_DIR,
                    help=f"the folder of the manual pages counted: only those {manpages.PACKAGE} installs there")
    ap.add_argument("--out", default=lexicon,
                    help=f"the folder the tables are written to: ipadic-words.tsv and {rowwords.TABLE}")
    args = ap.parse_args(argv)
    try:
        version, pages = manpages.package_pages(folder=args.man)
        shorts = read_short_sources(os.path.join(lexicon, "short-sources.tsv"))
        sentences = page_sentences(pages)
        text = extract(args.ipadic, shorts, read_stems(lexicon), corpus_counts(args.mecab_dic, sentences),
                       PAGES_LINE.format(package=manpages.PACKAGE, version=version))
        os.makedirs(args.out, exist_ok=True)
        with open(os.path.join(args.out, "ipadic-words.tsv"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        # The rows' words come from the dictionaries as the source builds them, guards of
        # the table just written included.
        source = SOURCE if args.out == lexicon else _tree_with(args.out)
        corpus = read_corpus(corpus_files())
        words = rowwords.extract(source, find_dictionary(folder=args.mecab_dic), corpus, corpus + sentences)
        rowwords.write(os.path.join(args.out, rowwords.TABLE), words)
    except (SourceError, AnalyserError, OSError) as e:
        print(f"extract-ipadic-words: {e}", file=sys.stderr)
        return 1
    return 0


def _tree_with(folder):
    """A copy of data/source whose lexicon has the tables of folder (for writing elsewhere)."""
    import shutil
    import tempfile

    tree = tempfile.mkdtemp(prefix="source-")
    atexit.register(shutil.rmtree, tree, True)
    shutil.copytree(SOURCE, tree, dirs_exist_ok=True)
    shutil.copy(os.path.join(folder, "ipadic-words.tsv"), os.path.join(tree, "lexicon", "ipadic-words.tsv"))
    return tree
