"""scripts/build-dictionaries: writes every dialect's .dic and .rows.tsv."""
import argparse
import os
import sys

from .builder import Builder
from .sources import SourceError, read_dialects
from .writing import write_dic, write_row_map

# The most rows the program loads from one dictionary.
MAX_ROWS = 10000


def build_all(source, out, max_rows=MAX_ROWS, report=print):
    for dialect, name in read_dialects(source):
        b = Builder(source, dialect, max_rows)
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
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args(argv)
    try:
        build_all(args.source, args.out, args.max_rows, (lambda _: None) if args.quiet else print)
    except SourceError as e:
        print(f"build-dictionaries: {e}", file=sys.stderr)
        return 1
    except UnicodeEncodeError as e:
        print(f"build-dictionaries: not code page 932 text: {e.object[e.start:e.end]!r}", file=sys.stderr)
        return 1
    return 0
