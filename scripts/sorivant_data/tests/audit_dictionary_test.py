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

from sorivant_data.audit import analyser, manpages, sentences  # noqa: E402


def setUpModule():
    # Said plainly here rather than as a failed audit further on.
    try:
        analyser.MeCab()
    except analyser.AnalyserError as e:
        raise RuntimeError(f"this test needs MeCab with IPAdic: {e}") from None


def expectations():
    """(sentence, set of kinds) from sentences.tsv."""
    out = []
    with open(os.path.join(FIXTURE, "sentences.tsv"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            sentence, _, kinds = line.partition("\t")
            out.append((sentence, set(filter(None, kinds.split(",")))))
    return out


def audit(folder, *args, dic=None, exact=True):
    """Runs the tool on the fixture sentences; (exit code, report, stderr, kinds found per sentence).
    The plain scan by default: the fixture's rows misfire there, which the audit must find."""
    corpus = os.path.join(folder, "corpus.txt")
    with open(corpus, "w", encoding="utf-8") as f:
        f.writelines(s + "\n" for s, _ in expectations())
    findings = os.path.join(folder, "findings.tsv")
    done = subprocess.run([sys.executable, "-B", TOOL, "-d", dic or os.path.join(FIXTURE, "fixture.dic"),
                           "--findings", findings, corpus, *(["--exact"] if exact else []), *args],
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
        # 52 substitutions change text and one guard row matches; each misfire sentence has one flagged.
        n = len(expectations())
        flagged = sum(1 for _, k in expectations() if k)
        self.assertIn(f"文 / sentences: {n}   置き換え / substitutions: 52 ", self.report)
        self.assertIn(f"flagged substitutions: {flagged} = {1000 * flagged / 52:.2f} / 1000 置き換え", self.report)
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


@unittest.skipUnless(os.path.isfile("/var/lib/mecab/dic/unidic/sys.dic"), "unidic-mecab is not installed")
class WithUniDic(unittest.TestCase):
    def test_parts_of_speech_read_alike_and_correct_conversions_pass(self):
        from sorivant_data.audit import checks
        pos_kinds = {k.name for k in checks.KINDS} - {"inside-word", "wrong-word"}
        with tempfile.TemporaryDirectory() as tmp:
            code, _, errors, found = audit(tmp, "--unidic")
        self.assertEqual(code, 0, errors)
        for sentence, kinds in expectations():
            with self.subTest(sentence=sentence):
                got = found.get(sentence, set())
                if kinds:
                    self.assertEqual(got & pos_kinds, kinds & pos_kinds)
                else:
                    self.assertEqual(got, set())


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
            ("\n".join(good.splitlines()[:-1]) + "\n", "lists 25 rows, the dictionary has 26"),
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
