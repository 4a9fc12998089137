"""Rules of scripts/build-dictionaries on small source trees of its own."""
import os
import sys
import tempfile
import types
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_builder():
    # The script has no .py ending, so it is run into a module of its own.
    path = os.path.join(ROOT, "scripts", "build-dictionaries")
    module = types.ModuleType("build_dictionaries")
    module.__file__ = path
    with open(path, encoding="utf-8") as f:
        code = compile(f.read(), path, "exec")
    sys.modules["build_dictionaries"] = module
    exec(code, module.__dict__)
    return module


bd = load_builder()

# The smallest tree every file of which exists; a test overrides what it needs.
BASE = {
    "lexicon/verbs.tsv": "",
    "lexicon/adjectives.tsv": "",
    "lexicon/guards.tsv": "",
    "lexicon/nai-words.tsv": "",
    "lexicon/compounds.tsv": "",
    "lexicon/katakana.tsv": "",
    "forms/verbs.tsv": "",
    "forms/adjectives.tsv": "",
    "forms/endings.tsv": "",
    "forms/tails.tsv": "plain\tから\t${KARA}\n",
    "d/dialect.tsv": "KARA\tけぇ\nYA\tゃ\nKUDASAI\tつかぁさい\n",
    "d/verb-words.tsv": "",
    "d/adjective-words.tsv": "",
    "d/vocabulary.tsv": "",
    "d/phrases.tsv": "",
    "d/guards.tsv": "",
}


def build(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in {**BASE, **files}.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        b = bd.Builder(root, "d")
        rows, dropped = b.build()
        return b, [(src, v[2]) for src, v in rows], [(src, v[2]) for src, v in dropped]


class BuildDictionaries(unittest.TestCase):
    def test_rows_longest_first_so_none_is_shadowed(self):
        _, rows, _ = build({"d/vocabulary.tsv": "とても\tぶち\nとてもとても\tぶちぶち\nと\tX\n"})
        self.assertEqual(rows, [("とてもとても", "ぶちぶち"), ("とても", "ぶち"), ("と", "X")])
        for i, (src, _) in enumerate(rows):
            for earlier, _ in rows[:i]:
                self.assertFalse(src.startswith(earlier), (earlier, src))

    def test_verbs_follow_their_aspect_and_class(self):
        verbs = "勉強する\tsuru\taction\n存在する\tsuru\tstate\n言う\tw\tstate\n"
        forms = "action\t*\t{TE}いる\t{P}る\tplain\n*\tw\t{TEs}\t{tes}\n"
        _, rows, _ = build({"lexicon/verbs.tsv": verbs, "forms/verbs.tsv": forms})
        self.assertIn(("勉強している", "勉強しよる"), rows)
        self.assertIn(("勉強しているから", "勉強しよるけぇ"), rows)
        self.assertIn(("言っ", "言う"), rows)
        self.assertFalse([r for r in rows if r[0].startswith("存在")])

    def test_adjective_forms_convert_or_stand_as_guards(self):
        forms = "ku\t{S}く\t{u}\n*\t{S}くありません\t=\n"
        _, rows, _ = build({"lexicon/adjectives.tsv": "正しい\n寒い\n", "forms/adjectives.tsv": forms})
        rows = dict(rows)
        self.assertEqual(rows.get("寒く"), "寒う")
        self.assertEqual(rows.get("正しく"), "正しゅう")
        # the guard outranks the shorter ～く row, so the polite negative stays
        self.assertEqual(rows.get("正しくありません"), "正しくありません")

    def test_a_form_two_verbs_spell_alike_stays_standard(self):
        verbs = "通う\tw\taction\n通る\tr\tstate\n"
        forms = "*\tw\t{TEs}\t{tes}\naction\t*\t{TE}いる\t{P}る\n"
        b, rows, _ = build({"lexicon/verbs.tsv": verbs, "forms/verbs.tsv": forms})
        # Only 通う would get these rows, yet 通る spells them alike.
        self.assertNotIn("通っ", dict(rows))
        self.assertNotIn("通っている", dict(rows))
        self.assertTrue(any(c.startswith("通っ") for c in b.conflicts))

    def test_guards_from_the_lexicon(self):
        files = {
            "lexicon/verbs.tsv": "壊す\ts\taction\n捨てる\t1\tstate\n",
            "forms/verbs.tsv": "action\t*\t{TE}いる\t{P}る\n",
            "lexicon/compounds.tsv": "破壊\n変化\n",
            "lexicon/nai-words.tsv": "おさない\n",
        }
        _, rows, _ = build(files)
        rows = dict(rows)
        self.assertEqual(rows.get("破壊"), "破壊")  # holds 壊, which starts a row
        self.assertNotIn("変化", rows)  # holds nothing that starts a row
        self.assertEqual(rows.get("おさな"), "おさな")  # stops before い
        self.assertEqual(rows.get("捨てる"), "捨てる")  # not a contracted ～てる

    def test_nai_words_take_the_dialect_sound_with_their_own_tails(self):
        files = {
            "lexicon/nai-words.tsv": "もったいない\n",
            "d/dialect.tsv": "KARA\tけん\nYA\tゃー\nKUDASAI\tつかあさい\nNAI\tねー\n",
            "forms/tails.tsv": "nai\tから\t${KARA}\nadj\tんだ\tんじゃ\n",
        }
        _, rows, _ = build(files)
        self.assertEqual(dict(rows).get("もったいない"), "もったいねー")
        self.assertEqual(dict(rows).get("もったいないから"), "もったいねーけん")
        self.assertNotIn("もったいないんだ", dict(rows))  # adj tails are not nai tails

    def test_a_mora_written_a_over_a_gives_both_stems(self):
        endings = "@m\tか/こ る\nm\t{A}くて\t{a}うて\n"
        _, rows, _ = build({"forms/endings.tsv": endings})
        self.assertEqual(dict(rows), {"かくて": "こうて", "るくて": "るうて"})

    def test_a_short_nai_word_guard_keeps_its_endings(self):
        files = {
            "lexicon/nai-words.tsv": "汚い\n",
            "forms/tails.tsv": "adj\tから\t${KARA}\n",
            "forms/endings.tsv": "-\tいから\tいけぇ\n",
        }
        _, rows, _ = build(files)
        rows = dict(rows)
        # 汚い cannot stop before い, so the guard itself carries 汚いから → 汚いけぇ
        self.assertEqual(rows.get("汚い"), "汚い")
        self.assertEqual(rows.get("汚いから"), "汚いけぇ")

    def test_over_the_cap_tail_rows_go_first_and_are_reported(self):
        words = "".join(f"語{chr(0x4e00 + i)}\t方{i}\tplain\n" for i in range(6))
        saved = bd.MAX_ROWS
        bd.MAX_ROWS = 8
        try:
            _, rows, dropped = build({"d/vocabulary.tsv": words})
        finally:
            bd.MAX_ROWS = saved
        self.assertEqual(len(rows), 8)
        self.assertEqual(len(dropped), 4)
        self.assertTrue(all(src.endswith("から") for src, _ in dropped))
        self.assertEqual(sum(1 for src, _ in rows if not src.endswith("から")), 6)

    def test_bad_source_names_file_and_line(self):
        cases = [
            ({"lexicon/verbs.tsv": "# c\n書く\tq\taction\n"}, "lexicon/verbs.tsv:2"),
            ({"lexicon/verbs.tsv": "書く\tr\taction\n"}, "does not end in る"),
            ({"d/phrases.tsv": "abc\tx\n"}, "single-byte"),
            ({"d/phrases.tsv": "とても\tあいうえおかきくけこさしすせそたちつてとな\n"}, "longer than 20"),
            ({"d/phrases.tsv": "とても\t${NOPE}\n"}, "unknown variable"),
            ({"d/vocabulary.tsv": "とても\tぶち\nとても\tばり\n"}, "vocabulary.tsv:2"),
        ]
        for files, expected in cases:
            with self.subTest(expected=expected):
                with self.assertRaises(bd.SourceError) as e:
                    build(files)
                self.assertIn(expected, str(e.exception))


if __name__ == "__main__":
    sys.exit(unittest.main())
