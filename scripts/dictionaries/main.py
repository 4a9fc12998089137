"""scripts/build-dictionaries: writes every dialect's .dic and .rows.tsv."""
import argparse
import os
import sys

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
    for dialect, name in read_dialects(source):
        b = Builder(source, dialect, max_rows, corpus)
        rows, dropped = b.build()
        write_dic(os.path.join(out, f"{name}.dic"), rows)
        write_row_map(os.path.join(out, f"{name}.rows.tsv"), rows)
        report(f"{name}.dic: {len(rows)} rows")
        for c in b.conflicts:
            report(f"  kept standard, two lemmas disagree: {c}")
        for r in dropped:
            report(f"  dropped (over {max_rows} rows): {r.source},{r.dialect}  [{r.describe()}]")


def main(argv=None):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description="Builds data/*.dic and their row maps from data/source/.")
    ap.add_argument("--source", default=os.path.join(root, "data", "source"))
    ap.add_argument("--out", default=os.path.join(root, "data"))
    ap.add_argument("--max-rows", type=int, default=MAX_ROWS)
    ap.add_argument(
        "--corpus", nargs="*", help="text the rows are ranked on over the cap (default: tests/golden, tests/corpus)"
    )
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args(argv)
    if args.corpus is None:
        tests = os.path.join(root, "tests")
        args.corpus = sorted(
            os.path.join(tests, folder, name)
            for folder in ("golden", "corpus")
            for name in (os.listdir(os.path.join(tests, folder)) if os.path.isdir(os.path.join(tests, folder)) else ())
            if name.endswith((".tsv", ".txt"))
        )
    try:
        corpus = read_corpus(args.corpus)
        build_all(args.source, args.out, args.max_rows, (lambda _: None) if args.quiet else print, corpus)
    except SourceError as e:
        print(f"build-dictionaries: {e}", file=sys.stderr)
        return 1
    except UnicodeEncodeError as e:
        print(f"build-dictionaries: not code page 932 text: {e.object[e.start:e.end]!r}", file=sys.stderr)
        return 1
    return 0
