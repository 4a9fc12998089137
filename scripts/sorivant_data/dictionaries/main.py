"""scripts/build-dictionaries: writes every dialect's .dic and .rows.tsv."""
import argparse
import os
import sys

from ..paths import CORPUS, DATA, SOURCE
from . import rowwords
from .builder import Builder
from .sources import SourceError, read_dialects
from .writing import write_dic, write_row_map

# The most rows the program loads from one dictionary.
MAX_ROWS = 10000


def read_corpus(paths):
    """The sentences of plain text files (one a line, # lines skipped) and of golden
    files (the input column of input<TAB>expected)."""
    sentences = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.strip() and not line.startswith("#"):
                    sentences.append(line.split("\t")[0])
    return sentences


def build_all(source, out, max_rows=MAX_ROWS, report=print, corpus=()):
    words = rowwords.read_table_file(os.path.join(source, "lexicon"))
    for dialect, name in read_dialects(source):
        b = Builder(source, dialect, max_rows, corpus)
        rows, dropped = b.build()
        if words is not None:
            rowwords.fill(rows, words)
        write_dic(os.path.join(out, f"{name}.dic"), rows)
        write_row_map(os.path.join(out, f"{name}.rows.tsv"), rows)
        report(f"{name}.dic: {len(rows)} rows")
        for c in b.conflicts:
            report(f"  kept standard, two lemmas disagree: {c}")
        for r in dropped:
            report(f"  dropped (over {max_rows} rows): {r.source},{r.dialect}  [{r.describe()}]")


def corpus_files(folder=CORPUS):
    """The data build's own corpus: every .txt of data/corpus, so the tests' sentences never move a row."""
    try:
        names = os.listdir(folder)
    except OSError as e:
        raise SourceError(f"{folder}: {e.strerror}") from e
    return sorted(os.path.join(folder, n) for n in names if n.endswith(".txt"))


def main(argv=None):
    ap = argparse.ArgumentParser(description="Builds data/*.dic and their row maps from data/source/.")
    ap.add_argument("--source", default=SOURCE)
    ap.add_argument("--out", default=DATA)
    ap.add_argument("--max-rows", type=int, default=MAX_ROWS)
    ap.add_argument("--corpus", nargs="*", help="text the rows are ranked on over the cap (default: data/corpus/*.txt)")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args(argv)
    try:
        corpus = read_corpus(corpus_files() if args.corpus is None else args.corpus)
        build_all(args.source, args.out, args.max_rows, (lambda _: None) if args.quiet else print, corpus)
    except SourceError as e:
        print(f"build-dictionaries: {e}", file=sys.stderr)
        return 1
    except UnicodeEncodeError as e:
        print(f"build-dictionaries: not code page 932 text: {e.object[e.start:e.end]!r}", file=sys.stderr)
        return 1
    return 0
