"""Command line of scripts/audit-dictionary."""
import argparse
import sys

from . import analyser, checks, dictionary, documents, explain, manpages, report, sentences

# Exit codes: 0 within the thresholds, 1 the audit could not run, 2 bad arguments, 3 above a threshold.
ABOVE_THRESHOLD = 3
MODES = {"default": False, "exact": True, "words": False}
ANALYSERS = {"ipadic": False, "unidic": True}


def parse(argv):
    p = argparse.ArgumentParser(
        prog="audit-dictionary",
        description="Converts a corpus with the sorivant module's explain and reports each substitution that a "
                    "morphological analysis (MeCab) shows to fire inside a word, on the wrong part of speech "
                    "or on another word than its row stands for. Several dictionaries, modes, analysers and "
                    "corpora may be audited in one run; a table of the figures of each then closes the report.")
    p.add_argument("corpus", nargs="*", help="plain text files, one paragraph a line (# lines skipped)")
    p.add_argument("-d", "--dictionary", action="append", required=True,
                   help="a .dic to audit (repeat for several)")
    p.add_argument("--rows", help="its row map (default: X.rows.tsv beside X.dic, when there is one)")
    p.add_argument("--manpages", nargs="?", const=manpages.DEFAULT_DIR, metavar="DIR",
                   help=f"add the sentences of the manual pages under DIR (default {manpages.DEFAULT_DIR})")
    p.add_argument("--package", action="append", default=[], metavar="NAME[,NAME...]",
                   help="add the sentences of the manual and HTML pages that installed Debian packages hold "
                        "(repeat for several)")
    p.add_argument("--separately", action="store_true",
                   help="audit each corpus file, --manpages and each --package on its own (the figures name it)")
    p.add_argument("--mode", choices=[*MODES, "both", "all"], default=None,
                   help="default: convert as the program does by default, reading words; exact: by the plain "
                        "scan (the program's --exact); words: the default with the row map's registers left out, "
                        "so that only the boundary and word rules hold rows back; both: default and exact; "
                        "all: the three (default: default)")
    p.add_argument("--exact", action="store_true", help="the same as --mode exact")
    p.add_argument("--analyser", choices=[*ANALYSERS, "both"], default=None,
                   help="the MeCab dictionary that judges: ipadic (mecab-ipadic-utf8, the program's own), "
                        "unidic (unidic-mecab, another analyser and dictionary) or both (default: ipadic)")
    p.add_argument("--unidic", action="store_true", help="the same as --analyser unidic")
    p.add_argument("--mecab-dic", metavar="DIR", help="the MeCab dictionary folder to use (one analyser only)")
    p.add_argument("--module", metavar="DIR",
                   help="the folder holding the sorivant Python module (default: sys.path, then build/dev/python)")
    p.add_argument("--max-per-1000", type=float, metavar="X",
                   help="fail (exit 3) above X flagged substitutions per 1000 substitutions")
    p.add_argument("--max-per-kind", type=int, metavar="N", help="fail (exit 3) when a kind is flagged more than N times")
    p.add_argument("--examples", type=int, default=3, metavar="N", help="examples shown per kind (default 3)")
    p.add_argument("--offenders", type=int, default=15, metavar="N", help="offending rows shown (default 15)")
    p.add_argument("--figures-only", action="store_true",
                   help="show the counts only, no sentence (for a corpus kept unread)")
    p.add_argument("--findings", metavar="FILE", help="write every finding to FILE, TAB-separated")
    p.add_argument("--sentences-out", metavar="FILE", help="write the sentences audited to FILE, one a line")
    args = p.parse_args(argv)
    if not args.corpus and not args.manpages and not args.package:
        p.error("name a corpus file, --manpages or --package")
    if args.exact and args.mode not in (None, "exact"):
        p.error("--exact contradicts --mode " + args.mode)
    if args.unidic and args.analyser not in (None, "unidic"):
        p.error("--unidic contradicts --analyser " + args.analyser)
    mode = "exact" if args.exact else args.mode or "default"
    analyser_name = "unidic" if args.unidic else args.analyser or "ipadic"
    args.modes = ["default", "exact"] if mode == "both" else list(MODES) if mode == "all" else [mode]
    args.analysers = list(ANALYSERS) if analyser_name == "both" else [analyser_name]
    if args.rows and len(args.dictionary) > 1:
        p.error("--rows names the row map of one dictionary")
    if args.mecab_dic and len(args.analysers) > 1:
        p.error("--mecab-dic names the folder of one analyser")
    if args.figures_only:
        if args.findings or args.sentences_out:
            p.error("--figures-only shows no sentence: --findings and --sentences-out would write them")
        args.examples = args.offenders = 0
    return args


def _file_paragraphs(path):
    try:
        return list(sentences.text_paragraphs(path))
    except OSError as e:
        raise dictionary.DictionaryError(f"{path}: {e.strerror}") from e


def gather(args):
    """(name, sentences) of each corpus: one for all inputs, or one per input when audited separately."""
    parts = [(path, lambda path=path: _file_paragraphs(path)) for path in args.corpus]
    if args.manpages:
        parts.append((args.manpages, lambda: manpages.corpus_paragraphs(args.manpages)))
    for names in args.package:
        packages = [n for n in names.split(",") if n]
        parts.append(("+".join(packages), lambda packages=packages: [
            p for n in packages for p in documents.package_paragraphs(n)]))
    if not args.separately:
        return [("+".join(name for name, _ in parts),
                 sentences.japanese_sentences(p for _, read in parts for p in read()))]
    return [(name, sentences.japanese_sentences(read())) for name, read in parts]


class Analyses:
    """One analyser's reading of the corpus, each sentence analysed once for every audit."""

    def __init__(self, mecab, texts):
        self.mecab = mecab
        self.texts = texts
        self.tokens = {}

    def of(self, wanted):
        missing = sorted(set(wanted) - self.tokens.keys())
        if missing:
            self.tokens.update(zip(missing, self.mecab.analyse([self.texts[i] for i in missing])))
        return self.tokens


def audit(path, rows, row_map, corpus, texts, hits, mode, asked, analyses):
    """One audit: every substitution of hits judged by one analyser."""
    mecab = analyses.mecab
    result = report.Audit(path, row_map or "", f"mecab {mecab.dicdir}", texts, mode,
                          "UniDic" if mecab.unidic else "IPAdic", asked, corpus)
    changing = []
    for h in hits:
        row = rows[h.row - 1]
        result.hits.setdefault(h.sentence, []).append((h.start, row))
        if row.source == row.dialect:
            result.guards += 1
        else:
            changing.append((h, row))
    result.substitutions = len(changing)

    tokens_of = analyses.of(h.sentence for h, _ in changing)
    matcher = checks.WordMatcher(mecab) if row_map else None
    pending = []
    for h, row in changing:
        tokens = tokens_of[h.sentence]
        if tokens is None:
            result.unplaced += 1
            continue
        sub = checks.Substitution(texts[h.sentence], tokens, h.start, row.source, row.dialect)
        found, word = checks.check(sub, row, matcher)
        for kind, detail in found:
            result.findings.append(report.Finding(kind, h.sentence, h.start, row, detail))
        if word is not None:
            pending.append((h, row, word))
    if pending:
        words = set()
        for _, row, (tokens, _) in pending:
            words.add(row.lemma)
            words.update(t.base for t in tokens)
        readings = mecab.readings(sorted(words))
        for h, row, (tokens, detail) in pending:
            if not matcher.same_word(row, tokens, readings):
                result.findings.append(report.Finding(checks.WRONG_WORD, h.sentence, h.start, row, detail))
    result.findings.sort(key=lambda f: (f.sentence, f.start, checks.KINDS.index(f.kind)))
    result.flagged = {(f.sentence, f.start) for f in result.findings}
    return result


def placed_hits(path, rows, dic, texts):
    """The dictionary's substitutions, each checked to stand where explain says."""
    hits = explain.substitutions(dic, texts)
    for h in hits:
        if not 1 <= h.row <= len(rows):
            raise explain.ExplainError(f"explain names dictionary line {h.row}, beyond its {len(rows)} rows")
        row = rows[h.row - 1]
        row.source, row.dialect = h.source, h.dialect
        if texts[h.sentence][h.start:h.start + len(row.source)] != row.source:
            raise explain.ExplainError(f"line {row.line} of {path} ({row.source}) is not at column "
                                       f"{h.start + 1} of sentence {h.sentence + 1}: {texts[h.sentence]}")
    return hits


def run(args):
    """Every audit asked for: each dictionary, in each mode, on each corpus, judged by each analyser."""
    corpora = gather(args)
    analysers = [analyser.MeCab(unidic=ANALYSERS[name], folder=args.mecab_dic) for name in args.analysers]
    judges = {name: [Analyses(mecab, texts) for mecab in analysers] for name, texts in corpora}
    audits = []
    for path in args.dictionary:
        for mode in args.modes:
            if mode == "words":
                dic, rows, row_map = dictionary.load_without_registers(path, args.rows, args.module)
            else:
                dic, rows, row_map = dictionary.load(path, args.rows, args.module, MODES[mode])
            for name, texts in corpora:
                hits = placed_hits(path, rows, dic, texts)
                for judge in judges[name]:
                    how = explain.mode(dic, MODES[mode]) + ("; 文体は見ない / registers left out" if mode == "words" else "")
                    audits.append(audit(path, rows, row_map, name, texts, hits, how, mode, judge))
    return audits


def main(argv=None):
    args = parse(sys.argv[1:] if argv is None else argv)
    try:
        audits = run(args)
    except (analyser.AnalyserError, dictionary.DictionaryError, explain.ExplainError, manpages.NoPages) as e:
        print(f"audit-dictionary: {e}", file=sys.stderr)
        return 1
    if args.sentences_out:
        with open(args.sentences_out, "w", encoding="utf-8") as f:
            written = set()
            for a in audits:
                if a.corpus not in written:
                    written.add(a.corpus)
                    f.writelines(s + "\n" for s in a.sentences)
    if args.findings:
        with open(args.findings, "w", encoding="utf-8") as f:
            f.write(report.findings_table(audits))
    over = []
    for n, a in enumerate(audits):
        if n:
            sys.stdout.write("\n")
        sys.stdout.write(report.text(a, args.examples, args.offenders))
        over += [f"{report.title(a)}: {o}" if len(audits) > 1 else o
                 for o in report.over_thresholds(a, args.max_per_1000, args.max_per_kind)]
    if len(audits) > 1:
        sys.stdout.write("\n" + report.figures(audits))
    if over:
        print("閾値を超えました / above the threshold: " + "; ".join(over), file=sys.stderr)
        return ABOVE_THRESHOLD
    return 0
