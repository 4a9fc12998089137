"""scripts/audit-dictionary on a small dictionary and sentences of its own (audit-fixture/)."""
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "audit-fixture")
TOOL = os.path.join(ROOT, "scripts", "audit-dictionary")
sys.path.insert(0, os.path.join(ROOT, "scripts"))

from sorivant_data.audit import analyser, documents, manpages, sentences, tagsets  # noqa: E402


def has_unidic():
    try:
        analyser.find_dictionary(unidic=True)
        return True
    except analyser.AnalyserError:
        return False


def setUpModule():
    # Said plainly here rather than as a failed audit further on.
    try:
        analyser.MeCab()
    except analyser.AnalyserError as e:
        raise RuntimeError(f"this test needs MeCab with IPAdic: {e}") from None


def expectations(unidic=False):
    """(sentence, set of kinds) from sentences.tsv: the kinds IPAdic finds, or UniDic's."""
    out = []
    with open(os.path.join(FIXTURE, "sentences.tsv"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            sentence, *columns = line.split("\t")
            kinds = columns[1] if unidic and len(columns) > 1 else columns[0] if columns else ""
            out.append((sentence, set(filter(None, kinds.split(",")))))
    return out


def audit(folder, *args, dic=None, exact=True, write_findings=True):
    """Runs the tool on the fixture sentences; (exit code, report, stderr, kinds found per sentence).
    The plain scan by default: the fixture's rows misfire there, which the audit must find."""
    corpus = os.path.join(folder, "corpus.txt")
    with open(corpus, "w", encoding="utf-8") as f:
        f.writelines(s + "\n" for s, _ in expectations())
    findings = os.path.join(folder, "findings.tsv")
    done = subprocess.run([sys.executable, "-B", TOOL, "-d", dic or os.path.join(FIXTURE, "fixture.dic"),
                           *(["--findings", findings] if write_findings else []), corpus,
                           *(["--exact"] if exact else []), *args],
                          capture_output=True, text=True)
    found = {}
    if os.path.exists(findings):
        with open(findings, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#"):
                    continue
                cells = line.rstrip("\n").split("\t")
                found.setdefault(cells[8], set()).add(cells[0])
    return done.returncode, done.stdout, done.stderr, found


class AuditFixture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.code, cls.report, cls.errors, cls.found = audit(cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_each_sentence_shows_exactly_its_kinds(self):
        self.assertEqual(self.code, 0, self.errors)
        for sentence, kinds in expectations():
            with self.subTest(sentence=sentence):
                self.assertEqual(self.found.get(sentence, set()), kinds)

    def test_every_kind_is_exercised(self):
        from sorivant_data.audit import checks
        wanted = {k.name for k in checks.KINDS}
        shown = set().union(*(k for _, k in expectations()))
        self.assertEqual(shown, wanted)

    def test_counts_per_thousand(self):
        # 64 substitutions change text and one guard row matches; each misfire sentence has one flagged.
        n = len(expectations())
        flagged = sum(1 for _, k in expectations() if k)
        self.assertIn(f"文 / sentences: {n}   置き換え / substitutions: 64 ", self.report)
        self.assertIn(f"flagged substitutions: {flagged} = {1000 * flagged / 64:.2f} / 1000 置き換え", self.report)
        self.assertIn("guard rows matched: 1;", self.report)
        self.assertIn(f"疑わしい文 / sentences with a flag: {flagged} = {1000 * flagged / n:.2f} / 1000 文", self.report)

    def test_the_report_names_how_the_dictionary_converts(self):
        self.assertIn("変換 / conversion: exact\n", self.report)
        with tempfile.TemporaryDirectory() as tmp:
            code, report, errors, _ = audit(tmp, exact=False)
        self.assertEqual(code, 0, errors)
        # words (MeCab) once the module reads words; a module without it says it scans exactly
        self.assertRegex(report, r"変換 / conversion: (words \(MeCab\)|exact \()")

    def test_offenders_name_the_row_and_its_source_line(self):
        self.assertIn("11行目 ので → けぇ  [fixture/rows.tsv:11]", self.report)
        self.assertIn("ためのも【ので】ある。", self.report)
        self.assertIn("→ ためのも【けぇ】ある。", self.report)


@unittest.skipUnless(has_unidic(), "unidic-mecab is not installed")
class WithUniDic(unittest.TestCase):
    """Another analyser and tag set: a flag is a misfire it sees, not a difference of tag sets."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.code, cls.report, cls.errors, cls.found = audit(cls.tmp.name, "--analyser", "unidic")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_each_sentence_shows_exactly_its_kinds(self):
        self.assertEqual(self.code, 0, self.errors)
        for sentence, kinds in expectations(unidic=True):
            with self.subTest(sentence=sentence):
                self.assertEqual(self.found.get(sentence, set()), kinds)

    def test_every_kind_is_exercised(self):
        from sorivant_data.audit import checks
        shown = set().union(*(k for _, k in expectations(unidic=True)))
        self.assertEqual(shown, {k.name for k in checks.KINDS})


class TagSets(unittest.TestCase):
    def test_every_part_of_speech_of_the_shipped_row_maps_is_mapped(self):
        # A class the table does not know would pass every UniDic reading unjudged.
        used = set()
        for name in ("広島弁.rows.tsv", "備後弁.rows.tsv"):
            with open(os.path.join(ROOT, "data", name), encoding="utf-8") as f:
                for line in f:
                    cells = line.rstrip("\n").split("\t")
                    if not line.startswith("#") and len(cells) > 3 and cells[3]:
                        used.add(cells[3])
        self.assertTrue(used)
        self.assertEqual(sorted(p for p in used if not tagsets.known(p)), [])

    def test_classes_follow_the_row_and_its_lemma(self):
        T = analyser.Token
        cases = [
            ("動詞", "てる", T("て", 0, 1, ("助動詞", "", "", ""), "下一段-タ行", "", "てる", "てる"), True),
            ("動詞", "する", T("て", 0, 1, ("助動詞", "", "", ""), "下一段-タ行", "", "てる", "てる"), False),
            ("助詞,接続助詞", "から", T("から", 0, 2, ("助詞", "格助詞", "", ""), "", "", "から", "から"), False),
            ("助詞,接続助詞", "から", T("から", 0, 2, ("助詞", "接続助詞", "", ""), "", "", "から", "から"), True),
            ("助詞,連体化", "の", T("の", 0, 1, ("助詞", "終助詞", "", ""), "", "", "の", "の"), True),
            ("副詞", "そう", T("そう", 0, 2, ("形状詞", "助動詞語幹", "", ""), "", "", "そう", "そう-様態"), False),
            ("名詞,サ変接続", "設定", T("設定", 0, 2, ("名詞", "普通名詞", "サ変可能", ""), "", "", "設定", "設定"),
             True),
            ("名詞,サ変接続", "設定", T("し", 0, 1, ("動詞", "非自立可能", "", ""), "サ行変格", "", "する", "為る"),
             False),
        ]
        for pos, lemma, token, want in cases:
            with self.subTest(pos=pos, lemma=lemma, token=token.describe()):
                self.assertEqual(tagsets.same_class(pos, lemma, token), want)


class Runs(unittest.TestCase):
    """Several audits from one command: both modes and, where it is installed, both analysers."""

    def test_one_command_audits_each_mode_and_analyser(self):
        both = has_unidic()
        analysers = ["IPAdic", "UniDic"] if both else ["IPAdic"]
        with tempfile.TemporaryDirectory() as tmp:
            code, report, errors, _ = audit(tmp, "--mode", "both", "--analyser", "both" if both else "ipadic",
                                            "--figures-only", exact=False, write_findings=False)
        with tempfile.TemporaryDirectory() as tmp:
            audit(tmp, "--mode", "both", "--analyser", "both" if both else "ipadic", exact=False)
            with open(os.path.join(tmp, "findings.tsv"), encoding="utf-8") as f:
                runs = {tuple(line.rstrip("\n").split("\t")[11:13]) for line in f if not line.startswith("#")}
        self.assertEqual(code, 0, errors)
        figures = [line.split() for line in report[report.index("一覧 / figures:"):].splitlines()[2:]]
        want = {(m, a) for m in ("default", "exact") for a in analysers}
        self.assertEqual(sorted((cells[1], cells[2]) for cells in figures), sorted(want))
        # The plain scan of the fixture misfires: each analyser flags some of its substitutions.
        for cells in figures:
            if cells[1] == "exact":
                self.assertEqual(cells[3:5], [str(len(expectations())), "64"])
                self.assertGreater(int(cells[5]), 0)
        self.assertEqual({a for _, a in runs}, set(analysers))
        # Figures only: no sentence of the corpus is shown.
        for sentence, _ in expectations():
            self.assertNotIn(sentence, report)

    def test_each_corpus_separately(self):
        with tempfile.TemporaryDirectory() as tmp:
            misfires, right = os.path.join(tmp, "misfires.txt"), os.path.join(tmp, "right.txt")
            with open(misfires, "w", encoding="utf-8") as f:
                f.write("東京から来た。\n本を読んだ。\n")
            with open(right, "w", encoding="utf-8") as f:
                f.write("寒いから帰る。\n")
            done = subprocess.run([sys.executable, "-B", TOOL, "-d", os.path.join(FIXTURE, "fixture.dic"), "--exact",
                                   "--separately", "--figures-only", misfires, right],
                                  capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        figures = [line.split() for line in done.stdout[done.stdout.index("一覧 / figures:"):].splitlines()[2:]]
        self.assertEqual([(cells[3], cells[4], cells[5], cells[7]) for cells in figures],
                         [("2", "2", "2", misfires + ":"), ("1", "1", "0", right + ":")])

    def test_words_mode_leaves_the_registers_out(self):
        # Plain polite speech takes no dialect row by default; with the registers left out the word rules alone
        # decide, and から of a reason is the row's word.
        with tempfile.TemporaryDirectory() as tmp:
            dic = os.path.join(tmp, "d.dic")
            shutil.copy(os.path.join(FIXTURE, "fixture.dic"), dic)
            with open(os.path.join(FIXTURE, "fixture.rows.tsv"), encoding="utf-8") as f:
                lines = f.read().splitlines()
            with open(os.path.join(tmp, "d.rows.tsv"), "w", encoding="utf-8") as f:
                f.write("# ROW\tSOURCE\tLEMMA\tPOS\tREGISTER\tLINE_END\n")
                f.writelines(line + "\tcasual\t\n" for line in lines[1:])
            corpus = os.path.join(tmp, "polite.txt")
            with open(corpus, "w", encoding="utf-8") as f:
                f.write("寒いから帰ります。\n")
            done = subprocess.run([sys.executable, "-B", TOOL, "-d", dic, "--mode", "all", "--figures-only", corpus],
                                  capture_output=True, text=True)
            with open(os.path.join(tmp, "d.rows.tsv"), encoding="utf-8") as f:
                self.assertIn("\tcasual\t", f.read())  # the dictionary's own map is left as it was
        self.assertEqual(done.returncode, 0, done.stderr)
        figures = [line.split() for line in done.stdout[done.stdout.index("一覧 / figures:"):].splitlines()[2:]]
        self.assertEqual([(cells[1], cells[4], cells[5]) for cells in figures],
                         [("default", "0", "0"), ("exact", "1", "0"), ("words", "1", "0")])
        self.assertIn("registers left out", done.stdout)

    def test_words_mode_needs_registers_in_the_row_map(self):
        with tempfile.TemporaryDirectory() as tmp:
            code, _, errors, _ = audit(tmp, "--mode", "words", exact=False)
        self.assertEqual(code, 1)
        self.assertIn("names no REGISTER column", errors)

    def test_contradicting_options_are_refused(self):
        cases = [(["--exact", "--mode", "default"], "contradicts"), (["--unidic", "--analyser", "ipadic"], "contradicts"),
                 (["--figures-only"], "shows no sentence")]  # audit() asks for --findings
        for args, message in cases:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as tmp:
                code, _, errors, found = audit(tmp, *args, exact=False)
                self.assertEqual(code, 2)
                self.assertIn(message, errors)
                self.assertEqual(found, {})


class Thresholds(unittest.TestCase):
    def test_exit_code_follows_the_thresholds(self):
        cases = [
            (["--max-per-1000", "1000"], 0),
            (["--max-per-1000", "1"], 3),
            (["--max-per-kind", "100"], 0),
            (["--max-per-kind", "1"], 3),
        ]
        for args, code in cases:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as tmp:
                got, _, errors, _ = audit(tmp, *args)
                self.assertEqual(got, code, errors)
                if code:
                    self.assertIn("above", errors)

    def test_the_kind_over_its_maximum_is_named(self):
        counts = {}
        for _, kinds in expectations():
            for k in kinds:
                counts[k] = counts.get(k, 0) + 1
        with tempfile.TemporaryDirectory() as tmp:
            _, _, errors, _ = audit(tmp, "--max-per-kind", "6")
        self.assertIn(f"inside-word: {counts['inside-word']}, above 6", errors)
        self.assertIn(f"wrong-word: {counts['wrong-word']}, above 6", errors)
        self.assertNotIn("kara-case", errors)


class RowMap(unittest.TestCase):
    def copy(self, tmp, rows_text=None):
        dic = os.path.join(tmp, "d.dic")
        shutil.copy(os.path.join(FIXTURE, "fixture.dic"), dic)
        if rows_text is not None:
            with open(os.path.join(tmp, "d.rows.tsv"), "w", encoding="utf-8") as f:
                f.write(rows_text)
        return dic

    def test_without_a_row_map_the_dic_line_is_reported_and_the_rest_still_checked(self):
        with tempfile.TemporaryDirectory() as tmp:
            code, report, errors, found = audit(tmp, dic=self.copy(tmp))
        self.assertEqual(code, 0, errors)
        self.assertIn("row map: なし / none", report)
        self.assertIn("11行目 ので → けぇ  ", report)
        self.assertNotIn("fixture/rows.tsv", report)
        for sentence, kinds in expectations():
            with self.subTest(sentence=sentence):
                self.assertEqual(found.get(sentence, set()), kinds - {"wrong-word"})

    def test_a_dictionary_the_program_refuses_is_an_error_naming_file_and_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            dic = os.path.join(tmp, "d.dic")
            with open(dic, "wb") as f:
                f.write("ので,けぇ\r\nカンマなし\r\n".encode("cp932"))
            code, _, errors, _ = audit(tmp, dic=dic)
        self.assertEqual(code, 1)
        self.assertIn("d.dic", errors)
        self.assertIn("2 行目", errors)

    def test_a_bad_row_map_is_an_error_naming_file_and_line(self):
        with open(os.path.join(FIXTURE, "fixture.rows.tsv"), encoding="utf-8") as f:
            good = f.read()
        cases = [
            (good.replace("3\tfixture", "x\tfixture", 1), "d.rows.tsv:4: row number expected"),
            (good.replace("16\tfixture", "99\tfixture", 1), "d.rows.tsv:17: row 99 is not in the dictionary"),
            (good.replace("16\tfixture", "15\tfixture", 1), "d.rows.tsv:17: row 15 listed twice"),
            ("\n".join(good.splitlines()[:-1]) + "\n", "lists 34 rows, the dictionary has 35"),
        ]
        for text, message in cases:
            with self.subTest(message=message), tempfile.TemporaryDirectory() as tmp:
                code, _, errors, _ = audit(tmp, dic=self.copy(tmp, text))
                self.assertEqual(code, 1)
                self.assertIn(message, errors)


class Sentences(unittest.TestCase):
    def test_split_at_stops_keeping_closing_brackets(self):
        cases = [
            ("雨だ。晴れた！本当？", ["雨だ。", "晴れた！", "本当？"]),
            ("「行く。」と言った。残り", ["「行く。」", "と言った。", "残り"]),
            ("版 1．2 を使う．次へ", ["版 1．2 を使う．", "次へ"]),
            ("えっ！？  そう\tか", ["えっ！？", "そう か"]),
        ]
        for paragraph, want in cases:
            with self.subTest(paragraph=paragraph):
                self.assertEqual(sentences.split_sentences(paragraph), want)

    def test_only_japanese_sentences_each_once(self):
        got = sentences.japanese_sentences(["ls -l。雨だ。", "雨だ。風だ。", "--help"])
        self.assertEqual(got, ["雨だ。", "風だ。"])


PAGE = r""".\" A comment line.
.TH FOO 1 "2024" "" "ユーザーコマンド"
.SH 名前
foo \- ファイルを\fB表示\fRする
.SH 説明
.B foo
は標準入力を読み、
結果を書く。 \fI\-v\fR を付けると
詳しく書く。
.TP
\fB\-q\fR
何も書かない。
.de XX
定義の中身は捨てる。
..
.nf
例の一行目。
例の二行目。
.fi
.TS
l l.
項目	説明です。
.TE
.IP "注意:" 4
同じ文は一度だけ。
同じ文は一度だけ。
"""


class HtmlPages(unittest.TestCase):
    def test_paragraphs_of_an_html_page(self):
        page = """<html><head><title>第1章 はじめに</title><style>p { x: 1 }</style></head><body>
<p>
<code class="literal">debian</code> ディレクトリーを作り、<code>x</code>です。次に
ビルドします。</p>
<pre>$ make
エラーです。</pre>
<ul><li>一つ目。</li><li>二つ目<em>です</em>。</li></ul>
<p>a &amp; b を使う。<br/>改行の後。</p></body></html>"""
        got = sentences.japanese_sentences(documents.html_paragraphs(page))
        self.assertEqual(got, ["第1章 はじめに", "debian ディレクトリーを作り、xです。", "次にビルドします。", "一つ目。",
                               "二つ目です。", "a & b を使う。", "改行の後。"])


class ManualPages(unittest.TestCase):
    def test_roff_becomes_sentences(self):
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "man1"))
            with gzip.open(os.path.join(tmp, "man1", "foo.1.gz"), "wt", encoding="utf-8") as f:
                f.write(PAGE)
            with open(os.path.join(tmp, "man1", "bar.1"), "w", encoding="utf-8") as f:
                f.write(".so man1/foo.1\n")
            got = sentences.japanese_sentences(manpages.corpus_paragraphs(tmp))
        self.assertEqual(got, [
            "名前", "foo - ファイルを表示する", "説明", "foo は標準入力を読み、結果を書く。", "-v を付けると詳しく書く。",
            "何も書かない。", "例の一行目。", "例の二行目。", "項目", "説明です。", "注意:", "同じ文は一度だけ。",
        ])

    def test_tool_reads_manual_pages_and_writes_its_sentences(self):
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "man", "man1"))
            with gzip.open(os.path.join(tmp, "man", "man1", "foo.1.gz"), "wt", encoding="utf-8") as f:
                f.write(".SH 説明\n東京から来た。\n")
            out = os.path.join(tmp, "sentences.txt")
            done = subprocess.run([sys.executable, "-B", TOOL, "-d", os.path.join(FIXTURE, "fixture.dic"),
                                   "--manpages", os.path.join(tmp, "man"), "--sentences-out", out, "--exact"],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(out, encoding="utf-8") as f:
                self.assertEqual(f.read(), "説明\n東京から来た。\n")
        self.assertIn("kara-case                   1", done.stdout)

    def test_a_folder_without_pages_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            done = subprocess.run([sys.executable, "-B", TOOL, "-d", os.path.join(FIXTURE, "fixture.dic"),
                                   "--manpages", os.path.join(tmp, "none")], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertIn("no manual pages under", done.stderr)


if __name__ == "__main__":
    unittest.main()
