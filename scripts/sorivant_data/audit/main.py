"""Command line of scripts/audit-dictionary."""
import argparse
import sys

from . import analyser, checks, dictionary, explain, manpages, report, sentences

# Exit codes: 0 within the thresholds, 1 the audit could not run, 2 bad arguments, 3 above a threshold.
ABOVE_THRESHOLD = 3


def parse(argv):
    p = argparse.ArgumentParser(
        prog="audit-dictionary",
        description="Converts a corpus with the sorivant module's explain and reports each substitution that a "
                    "morphological analysis (MeCab) shows to fire inside a word, on the wrong part of speech "
                    "or on another word than its row stands for.")
    p.add_argument("corpus", nargs="*", help="plain text files, one paragraph a line (# lines skipped)")
    p.add_argument("-d", "--dictionary", required=True, help="the .dic to audit")
    p.add_argument("--rows", help="its row map (default: X.rows.tsv beside X.dic, when there is one)")
    p.add_argument("--manpages", nargs="?", const=manpages.DEFAULT_DIR, metavar="DIR",
                   help=f"add the sentences of the manual pages under DIR (default {manpages.DEFAULT_DIR})")
    p.add_argument("--exact", action="store_true",
                   help="convert by the plain scan (the program's --exact) instead of its default, which reads words")
    p.add_argument("--unidic", action="store_true", help="analyse with UniDic (unidic-mecab) instead of IPAdic")
    p.add_argument("--mecab-dic", metavar="DIR", help="the MeCab dictionary folder to use")
    p.add_argument("--module", metavar="DIR",
                   help="the folder holding the sorivant Python module (default: sys.path, then build/dev/python)")
    p.add_argument("--max-per-1000", type=float, metavar="X",
                   help="fail (exit 3) above X flagged substitutions per 1000 substitutions")
    p.add_argument("--max-per-kind", type=int, metavar="N", help="fail (exit 3) when a kind is flagged more than N times")
    p.add_argument("--examples", type=int, default=3, metavar="N", help="examples shown per kind (default 3)")
    p.add_argument("--offenders", type=int, default=15, metavar="N", help="offending rows shown (default 15)")
    p.add_argument("--findings", metavar="FILE", help="write every finding to FILE, TAB-separated")
    p.add_argument("--sentences-out", metavar="FILE", help="write the sentences audited to FILE, one a line")
    args = p.parse_args(argv)
    if not args.corpus and not args.manpages:
        p.error("name a corpus file or --manpages")
    return args


def gather(args):
    paragraphs = []
    for path in args.corpus:
        try:
            paragraphs.extend(sentences.text_paragraphs(path))
        except OSError as e:
            raise dictionary.DictionaryError(f"{path}: {e.strerror}") from e
    if args.manpages:
        paragraphs.extend(manpages.corpus_paragraphs(args.manpages))
    return sentences.japanese_sentences(paragraphs)


def run(args):
    texts = gather(args)
    dic, rows, row_map = dictionary.load(args.dictionary, args.rows, args.module, args.exact)
    mecab = analyser.MeCab(unidic=args.unidic, folder=args.mecab_dic)
    hits = explain.substitutions(dic, texts)
    audit = report.Audit(args.dictionary, row_map or "", f"mecab {mecab.dicdir}", texts, explain.mode(dic, args.exact))

    changing = []
    for h in hits:
        row = rows[h.row - 1] if 1 <= h.row <= len(rows) else None
        if row is None:
            raise explain.ExplainError(f"explain names dictionary line {h.row}, beyond its {len(rows)} rows")
        row.source, row.dialect = h.source, h.dialect
        text = texts[h.sentence]
        if text[h.start:h.start + len(row.source)] != row.source:
            raise explain.ExplainError(f"line {row.line} of {args.dictionary} ({row.source}) is not at column "
                                       f"{h.start + 1} of sentence {h.sentence + 1}: {text}")
        audit.hits.setdefault(h.sentence, []).append((h.start, row))
        if row.source == row.dialect:
            audit.guards += 1
        else:
            changing.append((h, row))
    audit.substitutions = len(changing)

    wanted = sorted({h.sentence for h, _ in changing})
    analyses = dict(zip(wanted, mecab.analyse([texts[i] for i in wanted])))
    matcher = checks.WordMatcher(mecab) if row_map else None
    pending = []
    for h, row in changing:
        tokens = analyses[h.sentence]
        if tokens is None:
            audit.unplaced += 1
            continue
        sub = checks.Substitution(texts[h.sentence], tokens, h.start, row.source, row.dialect)
        found, word = checks.check(sub, row, matcher)
        for kind, detail in found:
            audit.findings.append(report.Finding(kind, h.sentence, h.start, row, detail))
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
                audit.findings.append(report.Finding(checks.WRONG_WORD, h.sentence, h.start, row, detail))
    audit.findings.sort(key=lambda f: (f.sentence, f.start, checks.KINDS.index(f.kind)))
    audit.flagged = {(f.sentence, f.start) for f in audit.findings}
    return audit


def main(argv=None):
    args = parse(sys.argv[1:] if argv is None else argv)
    try:
        audit = run(args)
    except (analyser.AnalyserError, dictionary.DictionaryError, explain.ExplainError, manpages.NoPages) as e:
        print(f"audit-dictionary: {e}", file=sys.stderr)
        return 1
    if args.sentences_out:
        with open(args.sentences_out, "w", encoding="utf-8") as f:
            f.writelines(s + "\n" for s in audit.sentences)
    if args.findings:
        with open(args.findings, "w", encoding="utf-8") as f:
            f.write(report.findings_table(audit))
    sys.stdout.write(report.text(audit, args.examples, args.offenders))
    over = report.over_thresholds(audit, args.max_per_1000, args.max_per_kind)
    if over:
        print("閾値を超えました / above the threshold: " + "; ".join(over), file=sys.stderr)
        return ABOVE_THRESHOLD
    return 0
