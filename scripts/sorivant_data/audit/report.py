"""Counts, the commonest offenders and examples of an audit, as text and as a findings table."""
import unicodedata
from collections import Counter, defaultdict
from dataclasses import dataclass, field

from . import checks


@dataclass
class Finding:
    kind: checks.Kind
    sentence: int
    start: int
    row: object  # dictionary.Row
    detail: str


@dataclass
class Audit:
    dictionary: str
    row_map: str  # path, or '' when the dictionary has none
    analyser: str
    sentences: list
    mode: str = ""  # how the dictionary converts: exact, or reading words
    judge: str = ""  # the analyser's short name: IPAdic, UniDic
    asked: str = ""  # the mode asked for: default or exact
    corpus: str = ""  # the corpus' name: its files and packages
    substitutions: int = 0
    guards: int = 0  # rows that write their source unchanged
    unplaced: int = 0  # substitutions in sentences the analysis could not be placed on
    findings: list = field(default_factory=list)
    flagged: set = field(default_factory=set)  # (sentence, start) of each flagged substitution
    hits: dict = field(default_factory=dict)  # sentence -> [(start, row)] for showing conversions

    def flagged_sentences(self):
        return {s for s, _ in self.flagged}

    def per_kind(self):
        return Counter(f.kind.name for f in self.findings)

    def rate(self, n, per):
        return 1000.0 * n / per if per else 0.0

    def converted(self, sentence, mark=None):
        """The sentence as the conversion writes it; mark puts 【】 around one substitution."""
        text = self.sentences[sentence]
        out = []
        at = 0
        for start, row in sorted(self.hits.get(sentence, [])):
            out.append(text[at:start])
            piece = row.dialect
            if mark == start:
                piece = f"【{piece}】"
            out.append(piece)
            at = start + len(row.source)
        out.append(text[at:])
        return "".join(out)

    def marked_source(self, sentence, start, length):
        text = self.sentences[sentence]
        return f"{text[:start]}【{text[start:start + length]}】{text[start + length:]}"


def _place(row):
    return f"{row.line}行目 {row.source} → {row.dialect}" + (f"  [{row.origin}]" if row.origin else "")


def text(audit, examples=3, offenders=15):
    n_sent = len(audit.sentences)
    n_sub = audit.substitutions
    flagged = len(audit.flagged)
    bad_sentences = len(audit.flagged_sentences())
    lines = [
        f"辞書 / dictionary: {audit.dictionary}",
        f"行の出所 / row map: {audit.row_map or 'なし / none (.dic の行番号だけ; wrong-word は調べない)'}",
        f"変換 / conversion: {audit.mode}",
        f"解析 / analyser: {audit.analyser}",
        f"コーパス / corpus: {audit.corpus}",
        f"文 / sentences: {n_sent}   置き換え / substitutions: {n_sub}   "
        f"(ガード行 / guard rows matched: {audit.guards}; 解析できない文の置き換え / unplaced: {audit.unplaced})",
        f"疑わしい置き換え / flagged substitutions: {flagged} = {audit.rate(flagged, n_sub):.2f} / 1000 置き換え, "
        f"{audit.rate(flagged, n_sent):.2f} / 1000 文",
        f"疑わしい文 / sentences with a flag: {bad_sentences} = {audit.rate(bad_sentences, n_sent):.2f} / 1000 文",
        "",
        f"{'kind':<22}{'count':>7}{'/1000 subst':>13}{'/1000 sent':>12}  meaning",
    ]
    counts = audit.per_kind()
    for kind in checks.KINDS:
        n = counts.get(kind.name, 0)
        lines.append(f"{kind.name:<22}{n:>7}{audit.rate(n, n_sub):>13.2f}{audit.rate(n, n_sent):>12.2f}  {kind.title}")

    by_row = defaultdict(list)
    for f in audit.findings:
        by_row[f.row.line].append(f)
    if by_row and offenders:
        lines += ["", f"よく出る行 / commonest offending rows (top {offenders}):"]
        ranked = sorted(by_row.values(), key=lambda fs: (-len({(f.sentence, f.start) for f in fs}), fs[0].row.line))
        for fs in ranked[:offenders]:
            n = len({(f.sentence, f.start) for f in fs})
            kinds = Counter(f.kind.name for f in fs)
            first = fs[0]
            lines.append(f"{n:>7}  {_place(first.row)}  " + ", ".join(f"{k} {c}" for k, c in kinds.most_common()))
            lines.append(f"         {audit.marked_source(first.sentence, first.start, len(first.row.source))}")
            lines.append(f"         → {audit.converted(first.sentence, first.start)}")
    if audit.row_map and by_row and offenders:
        by_family = defaultdict(set)
        rows_in = defaultdict(set)
        for f in audit.findings:
            by_family[f.row.family()].add((f.sentence, f.start))
            rows_in[f.row.family()].add(f.row.line)
        lines += ["", f"よく出るソース行 / commonest offending source lines (top {offenders}):"]
        for fam, hits in sorted(by_family.items(), key=lambda x: (-len(x[1]), x[0]))[:offenders]:
            lines.append(f"{len(hits):>7}  {fam}  ({len(rows_in[fam])} 行 / rows)")

    if examples:
        lines += ["", "例 / examples:"]
        for kind in checks.KINDS:
            fs = [f for f in audit.findings if f.kind is kind]
            if not fs:
                continue
            lines.append(f"  {kind.name}: {kind.title}")
            for f in fs[:examples]:
                lines.append(f"    {audit.marked_source(f.sentence, f.start, len(f.row.source))}")
                lines.append(f"      → {audit.converted(f.sentence, f.start)}")
                lines.append(f"      {_place(f.row)}; {f.detail}")
    return "\n".join(lines) + "\n"


FINDINGS_HEADER = ("# kind\tsentence\tcolumn\tdic_line\trow_source\tsource\tdialect\tdetail\ttext\tconverted"
                   "\tdictionary\tmode\tanalyser\tcorpus\n")


def findings_table(audits):
    """One line per finding of every audit, TAB-separated; sentence and column are 1-based."""
    out = [FINDINGS_HEADER]
    for audit in audits:
        for f in audit.findings:
            cells = [f.kind.name, str(f.sentence + 1), str(f.start + 1), str(f.row.line), f.row.origin,
                     f.row.source, f.row.dialect, f.detail, audit.sentences[f.sentence], audit.converted(f.sentence),
                     audit.dictionary, audit.asked, audit.judge, audit.corpus]
            out.append("\t".join(c.replace("\t", " ") for c in cells) + "\n")
    return "".join(out)


def title(audit):
    return f"{audit.dictionary} {audit.asked} {audit.judge} {audit.corpus}"


def _pad(text, width):
    """text left-aligned in width columns, a wide character counting two."""
    used = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)
    return text + " " * max(1, width - used)


def figures(audits):
    """One line of figures per audit, for comparing dictionaries, modes and analysers. The mode is the one
    asked for; each audit's own report says how the module converted."""
    width = max(len("dictionary"), *(len(a.dictionary) + sum(
        1 for c in a.dictionary if unicodedata.east_asian_width(c) in "WF") for a in audits)) + 2
    lines = ["一覧 / figures:",
             f"{_pad('dictionary', width)}{'mode':<9}{'analyser':<9}{'sentences':>10}{'subst':>8}{'flagged':>8}"
             f"{'/1000':>8}  corpus: per kind"]
    for a in audits:
        n = len(a.flagged)
        kinds = ", ".join(f"{k} {c}" for k, c in sorted(a.per_kind().items(), key=lambda x: (-x[1], x[0])))
        lines.append(f"{_pad(a.dictionary, width)}{a.asked:<9}{a.judge:<9}{len(a.sentences):>10}{a.substitutions:>8}"
                     f"{n:>8}{a.rate(n, a.substitutions):>8.2f}  {a.corpus}: {kinds}".rstrip())
    return "\n".join(lines) + "\n"


def over_thresholds(audit, max_per_1000=None, max_per_kind=None):
    """What exceeds the thresholds given, one line each."""
    out = []
    rate = audit.rate(len(audit.flagged), audit.substitutions)
    if max_per_1000 is not None and rate > max_per_1000:
        out.append(f"{rate:.2f} flagged per 1000 substitutions, above {max_per_1000:g}")
    if max_per_kind is not None:
        for name, n in sorted(audit.per_kind().items()):
            if n > max_per_kind:
                out.append(f"{name}: {n}, above {max_per_kind}")
    return out
