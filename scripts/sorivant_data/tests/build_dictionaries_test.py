"""Rules of the dictionary generator (scripts/sorivant_data/dictionaries) on small source trees of its own."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

from sorivant_data.dictionaries import Builder, SourceError  # noqa: E402
from sorivant_data.dictionaries.main import build_all  # noqa: E402

# The shared language tables of the real tree: conjugation classes, sound changes.
SHARED = ("forms/classes.tsv", "forms/sounds.tsv", "forms/western.tsv", "forms/adverbial.tsv", "forms/aspects.tsv")

# The smallest tree every file of which exists; a test overrides what it needs.
BASE = {
    "lexicon/verbs.tsv": "",
    "lexicon/adjectives.tsv": "",
    "lexicon/guards.tsv": "",
    "lexicon/nai-words.tsv": "",
    "lexicon/compounds.tsv": "",
    "lexicon/katakana.tsv": "",
    "lexicon/short-sources.tsv": "",
    "lexicon/ipadic-words.tsv": "",
    "lexicon/unguarded.tsv": "",
    "lexicon/intensifiers.tsv": "",
    "lexicon/degree-words.tsv": "",
    "lexicon/registers.tsv": "",
    "forms/verbs.tsv": "",
    "forms/adjectives.tsv": "",
    "forms/endings.tsv": "",
    "forms/tails.tsv": "plain\tから\t${KARA}\n",
    "forms/te-lookalikes.tsv": "る\tる\nれば\tり${YA}\n",
    "forms/degree.tsv": "",
    "forms/labels.tsv": "",
    "forms/registers.tsv": "",
    "dialects.tsv": "d\t方言\n",
    "d/dialect.tsv": "KARA\tけぇ\nYA\tゃ\nKUDASAI\tつかぁさい\n",
    "d/verb-words.tsv": "",
    "d/adjective-words.tsv": "",
    "d/vocabulary.tsv": "",
    "d/phrases.tsv": "",
    "d/guards.tsv": "",
}


def write_tree(root, files):
    for name in SHARED:
        with open(os.path.join(ROOT, "data", "source", name), encoding="utf-8") as f:
            files = {name: f.read(), **files}
    for name, text in {**BASE, **files}.items():
        os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
        with open(os.path.join(root, name), "w", encoding="utf-8") as f:
            f.write(text)


def build(files, max_rows=10000):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        b = Builder(root, "d", max_rows)
        rows, dropped = b.build()
        return b, [(r.source, r.dialect) for r in rows], [(r.source, r.dialect) for r in dropped]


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
        # a manner's bare ～く stays (小さく頷く) while its other forms convert
        forms += "kept-ku\t{S}くな\t{u}な\n"
        _, rows, _ = build({"lexicon/adjectives.tsv": "小さい\tmanner-ku\n", "forms/adjectives.tsv": forms})
        rows = dict(rows)
        self.assertNotIn("小さく", rows)
        self.assertEqual(rows.get("小さくな"), "小そうな")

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
        _, rows, dropped = build({"d/vocabulary.tsv": words}, max_rows=8)
        self.assertEqual(len(rows), 8)
        self.assertEqual(len(dropped), 4)
        self.assertTrue(all(src.endswith("から") for src, _ in dropped))
        self.assertEqual(sum(1 for src, _ in rows if not src.endswith("から")), 6)

    def test_over_the_cap_an_endings_tails_outlast_a_words(self):
        # かないから serves every verb, 降っているから one verb
        files = {
            "lexicon/verbs.tsv": "降る\tr\taction\n",
            "forms/verbs.tsv": "action\t*\t{TE}いる\t{P}る\tplain\n",
            "forms/endings.tsv": "@g\tか\ng\t{A}ない\t{A}ん\tplain\n",
        }
        _, rows, dropped = build(files, max_rows=3)
        self.assertEqual(dict(rows), {"降っている": "降りよる", "かないから": "かんけぇ", "かない": "かん"})
        self.assertEqual(dropped, [("降っているから", "降りよるけぇ")])

    def test_language_rules_come_from_the_source(self):
        verbs = "かう\tw\taction\n"
        forms = "*\tw\t{TE}\t{te}\n"
        adjectives = "たかい\n"
        adj_forms = "ku\t{S}く\t{u}\n"
        files = {"lexicon/verbs.tsv": verbs, "forms/verbs.tsv": forms,
                 "lexicon/adjectives.tsv": adjectives, "forms/adjectives.tsv": adj_forms}
        _, rows, _ = build(files)
        self.assertEqual(dict(rows), {"かって": "こうて", "たかく": "たこう", "たかそう": "たかそう"})
        # Another dialect's sounds: no a→o change, and ～て kept as it is.
        files["forms/sounds.tsv"] = "a-o\tか\tか\nte-contracted\tてで\tとど\n"
        files["forms/western.tsv"] = "w\tte\tって\n"
        _, rows, _ = build(files)
        self.assertEqual(dict(rows), {"たかく": "たかう", "たかそう": "たかそう"})

    def test_contracted_te_lookalikes_take_their_endings_from_the_source(self):
        files = {"lexicon/verbs.tsv": "捨てる\t1\tstate\n", "forms/te-lookalikes.tsv": "ない\tん\nれば\tり${YA}\n"}
        _, rows, _ = build(files)
        self.assertEqual(dict(rows), {"捨てない": "捨てん", "捨てれば": "捨てりゃ"})
        # an ending MeCab splits unlike the verb (勝|てっ|こ|ない) leaves the word to the row words
        files = {"lexicon/verbs.tsv": "勝つ\tt\tstate\n", "forms/te-lookalikes.tsv": "ない\tん\nっこない\tやぁせん\tread\n"}
        b, rows, _ = build(files)
        self.assertEqual(dict(rows), {"勝てない": "勝てん", "勝てっこない": "勝てやぁせん"})
        self.assertEqual((b.rows["勝てない"].lemma, b.rows["勝てっこない"].lemma), ("勝てる", ""))

    def test_row_map_names_source_line_lemma_and_part_of_speech(self):
        files = {
            "lexicon/verbs.tsv": "# verbs\n勉強する\tsuru\taction\n降る\tr\taction\n",
            "forms/verbs.tsv": "action\t*\t{TE}いる\t{P}る\n",
            "d/vocabulary.tsv": "とても\t${KARA}\n",
            "forms/endings.tsv": "-\tだ。\tじゃ。\n",
            "lexicon/registers.tsv": "とても\tcasual\n",
            "lexicon/row-words.tsv": "とても\t0\tとても\t副詞,助詞類接続\nだ。\t0\tだ\t助動詞\n",
        }
        with tempfile.TemporaryDirectory() as root, tempfile.TemporaryDirectory() as out:
            write_tree(root, files)
            build_all(root, out, report=lambda _: None)
            with open(os.path.join(out, "方言.dic"), encoding="cp932", newline="") as f:
                dic = f.read().split("\r\n")[:-1]
            with open(os.path.join(out, "方言.rows.tsv"), encoding="utf-8", newline="") as f:
                lines = f.read().split("\n")
        self.assertEqual(lines[0], "# ROW\tSOURCE\tLEMMA\tPOS\tREGISTER\tLINE_END")
        self.assertEqual(lines[-1], "")
        table = [line.split("\t") for line in lines[1:-1]]
        self.assertEqual([int(t[0]) for t in table], list(range(1, len(dic) + 1)))
        by_source = {row.split(",")[0]: t[1:] for row, t in zip(dic, table)}
        self.assertEqual(by_source["勉強している"],
                         ["forms/verbs.tsv:1 + lexicon/verbs.tsv:2", "勉強", "名詞,サ変接続", "", ""])
        self.assertEqual(by_source["降っている"], ["forms/verbs.tsv:1 + lexicon/verbs.tsv:3", "降る", "動詞", "", ""])
        # the words the lexicon does not name come from lexicon/row-words.tsv
        self.assertEqual(by_source["とても"], ["d/vocabulary.tsv:1", "とても", "副詞,助詞類接続", "casual", ""])
        self.assertEqual(by_source["だ。"], ["forms/endings.tsv:1", "だ", "助動詞", "", "だ,じゃ"])

    def test_lexicon_words_get_guards_where_a_row_would_misfire_in_them(self):
        header = "# surface\tpos\tbase\tstem\tcost\tseen\n"
        words = [
            ("用いる", "動詞,自立", "用いる", 2),  # いる of 居る inside
            ("素早く", "形容詞,自立", "素早い", 2),  # 早く inside
            ("もの", "名詞,非自立", "もの", 2),  # ので across its end
            ("間違い", "名詞,一般", "間違い", 3),  # この間 ends inside it
            ("さむくて", "形容詞,自立", "さむい", 2),  # むくて converts its own ending: no guard
            ("本当は", "副詞,一般", "本当は", 3),  # a row's word and a particle
            ("いたち", "名詞,一般", "いたち", 3),
        ]
        files = {
            "d/vocabulary.tsv": "早く\tはよう\nこの間\tこないだ\n本当\tほんま\n",
            "d/phrases.tsv": "いる。\tおる。\n",
            "forms/endings.tsv": "@m\tむ\n-\tので\t${KARA}\nm\t{A}くて\t{A}うて\n",
            "lexicon/short-sources.tsv": "ので\tacross\nこの間\tacross\nいる\n早く\n",
            "lexicon/ipadic-words.tsv": header + "".join(f"{w}\t{p}\t{b}\t{n}\t5000\t1\n" for w, p, b, n in words),
        }
        _, rows, _ = build(files)
        guards = {src for src, dia in rows if src == dia}
        self.assertEqual(guards, {"用い", "素早", "もので", "この間違"})
        # a guard another row already holds loses to it (強い of 強いる stays a row)
        files["lexicon/ipadic-words.tsv"] = header + "強いる\t動詞,自立\t強いる\t2\t5000\t1\n"
        files["d/vocabulary.tsv"] = "強い\tつえー\n"
        _, rows, _ = build(files)
        self.assertIn(("強い", "つえー"), rows)
        self.assertIn(("強いる", "強いる"), rows)
        # and one that is an adjective of the lexicon would keep its endings from converting (強いから)
        files["d/vocabulary.tsv"] = ""
        files["lexicon/adjectives.tsv"] = "強い\n"
        files["forms/endings.tsv"] = "@p\tい\np\t{A}から\t{A}${KARA}\n"
        _, rows, _ = build(files)
        self.assertIn(("強いる", "強いる"), rows)
        self.assertNotIn(("強い", "強い"), rows)

    def test_over_the_cap_the_rarest_lexicon_guards_go_first(self):
        header = "# surface\tpos\tbase\tstem\tcost\tseen\n"
        files = {
            "d/phrases.tsv": "いる。\tおる。\n",
            "lexicon/ipadic-words.tsv": header + "用いる\t動詞,自立\t用いる\t2\t7000\t50\n率いる\t動詞,自立\t率いる\t2\t7000\t1\n",
        }
        _, rows, dropped = build(files, max_rows=2)
        self.assertEqual(rows, [("いる。", "おる。"), ("用い", "用い")])
        self.assertEqual(dropped, [("率い", "率い")])

    def test_an_intensifier_converts_only_with_a_casual_ending_in_its_row(self):
        files = {
            "d/vocabulary.tsv": "とても\tぶち\nだめ\tいけん\nこの間\tこないだ\n",
            "forms/endings.tsv": "-\tいから\tい${KARA}\n",
            "lexicon/intensifiers.tsv": "とても\n非常に\n",
            "lexicon/degree-words.tsv": "寒い\ti\n簡単\tna\n",
            "forms/degree.tsv": "i\t{W}\tkeep\ni\t{S}かったです\tkeep\ni\t{W}から\tconvert\nna\t{W}\tkeep\n",
            "forms/labels.tsv": "「\t」\n",
        }
        _, rows, _ = build(files)
        rows = dict(rows)
        self.assertEqual(rows["とても寒い"], "とても寒い")
        self.assertEqual(rows["とても寒かったです"], "とても寒かったです")
        self.assertEqual(rows["とても簡単"], "とても簡単")
        # the rest of the row converts as the dialect's other rows say
        self.assertEqual(rows["とても寒いから"], "ぶち寒いけぇ")
        # an intensifier the dialect leaves alone needs no rows
        self.assertFalse([s for s in rows if s.startswith("非常に")])
        # a word of the vocabulary alone in brackets is a label
        self.assertEqual(rows["「だめ」"], "「だめ」")
        self.assertEqual(rows["「とても」"], "「とても」")
        with self.assertRaises(SourceError) as e:
            build({**files, "lexicon/degree-words.tsv": "寒い\tq\n"})
        self.assertIn("lexicon/degree-words.tsv:1: unknown kind q", str(e.exception))

    def test_the_row_map_names_register_and_line_end(self):
        files = {
            "d/vocabulary.tsv": "とても\tぶち\tplain\nだめ\tいけん\n",
            "forms/endings.tsv": "-\tだ。\tじゃ。\n",
            "lexicon/registers.tsv": "とても\tcasual\n",
        }
        b, _, _ = build(files)
        rows = {r.source: r for r in b.rows}
        self.assertEqual(rows["とても"].register, "casual")
        self.assertEqual(rows["とてもから"].register, "casual")  # its tails too
        self.assertEqual(rows["だめ"].register, "")  # forms/registers.tsv is empty here
        self.assertEqual(rows["だ。"].line_end, "だ,じゃ")
        self.assertEqual(rows["とても"].line_end, "")
        with self.assertRaises(SourceError) as e:
            build({**files, "lexicon/registers.tsv": "とても\tcasual,rude\n"})
        self.assertIn("lexicon/registers.tsv:1: registers are", str(e.exception))

    def test_every_converting_row_names_the_registers_it_serves(self):
        files = {
            "lexicon/verbs.tsv": "降る\tr\taction\n勉強する\tsuru\taction\n",
            "forms/verbs.tsv": "action\t*\t{TE}います\t{P}ります\naction\t*\t{TE}いるから\t{P}る${KARA}\n",
            "d/vocabulary.tsv": "とても\tぶち\nだめ\tいけん\n",
            "lexicon/registers.tsv": "とても\tcasual\n",
            "lexicon/intensifiers.tsv": "とても\n",
            "lexicon/degree-words.tsv": "寒い\ti\n",
            "forms/degree.tsv": "i\t{W}\tkeep\n",
            "forms/registers.tsv": "verb\t動詞\tよります\tcasual,polite\n*\t*\t*\tcasual\n",
            "lexicon/guards.tsv": "少ない\n",
        }
        b, _, _ = build(files)
        rows = {r.source: r.register for r in b.rows}
        # the aspect of a native verb serves plain polite speech too; a サ変 verb's does not
        self.assertEqual(rows["降っています"], "casual,polite")
        self.assertEqual(rows["勉強しています"], "casual")
        self.assertEqual(rows["降っているから"], "casual")
        self.assertEqual(rows["だめ"], "casual")
        # a guard kept for an intensifier serves what its row does not; other guards any register
        self.assertEqual(rows["とても寒い"], "polite,written")
        self.assertEqual(rows["少ない"], "")
        with self.assertRaises(SourceError) as e:
            build({**files, "forms/registers.tsv": "nosuch\t*\t*\tcasual\n"})
        self.assertIn("forms/registers.tsv:1: unknown family nosuch", str(e.exception))

    def test_every_negative_turned_into_n_takes_the_explanatory_n_along(self):
        # 食べとらん + んだ would leave 食べとらんんだ
        files = {
            "forms/endings.tsv": "-\tてない\tとらん\n-\tいけない\tいけん\n-\t少ない\t少ない\n",
            "forms/tails.tsv": "neg\tから\t${KARA}\nneg\tん\tのん\tkeep\n",
        }
        b, rows, _ = build(files)
        rows = dict(rows)
        self.assertEqual(rows["てないん"], "とらんのん")
        self.assertEqual(rows["いけないん"], "いけんのん")
        self.assertNotIn("てないから", rows)  # only the tails marked keep
        self.assertNotIn("少ないん", rows)  # a guard is no negative
        # じゃない said じゃん asks for agreement and takes no negative's tails
        b, rows, _ = build({**files, "forms/endings.tsv": "-\tいいじゃない\tええじゃん\n"})
        self.assertEqual(dict(rows), {"いいじゃない": "ええじゃん"})
        # a tail marked keep stays with its row over the cap, before any other tail variant
        _, kept, dropped = build({**files, "forms/endings.tsv": "-\tてない\tとらん\tneg\n"}, max_rows=2)
        self.assertEqual(kept, [("てないん", "とらんのん"), ("てない", "とらん")])
        self.assertEqual(dropped, [("てないから", "とらんけぇ")])

    def test_each_row_without_a_lexicon_word_takes_the_one_of_its_change(self):
        from sorivant_data.dictionaries import rowwords

        cases = [("らない", "らん", 1), ("だ。", "じゃ。", 0), ("じゃない?", "じゃないん?", 3), ("少ない", "少ない", 0)]
        for source, dialect, at in cases:
            with self.subTest(source=source):
                self.assertEqual(rowwords.change_at(source, dialect), at)
        b, _, _ = build({"forms/endings.tsv": "-\tだ。\tじゃ。\n", "d/phrases.tsv": "ええ\tええ\n"})
        rows = list(b.rows)
        rowwords.fill(rows, {("だ。", 0): ("だ", "助動詞"), ("ええ", 0): ("ええ", "感動詞")})
        self.assertEqual({(r.source, r.lemma, r.pos) for r in rows}, {("だ。", "だ", "助動詞"), ("ええ", "ええ", "感動詞")})
        with self.assertRaises(SourceError) as e:
            rowwords.fill(list(build({"forms/endings.tsv": "-\tだ。\tじゃ。\n"})[0].rows), {})
        self.assertIn("has no word for 1 rows (だ。", str(e.exception))

    def test_row_words_read_as_the_analysis_reads(self):
        # MeCab with IPAdic, as the word-aware conversion reads: a copula conjunction names no
        # lemma (だから at a sentence's start and in 雨だから), a split unit its first part, an
        # adjective's ending is read after an adjective of its kind (嬉しくなって, not 敷く).
        from sorivant_data.audit.analyser import find_dictionary
        from sorivant_data.dictionaries import rowwords

        files = {"forms/endings.tsv": "-\tだから\tじゃけぇ\n-\tしくなって\tしゅうなって\n",
                 "d/phrases.tsv": "ちょっとした\tちぃとした\n"}
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            words = rowwords.extract(root, find_dictionary(), (), ("雨だから行かない。",))
        self.assertEqual(words[("だから", 0)], ("", "助動詞"))
        self.assertEqual(words[("ちょっとした", 1)], ("ちょっと", "副詞,助詞類接続"))
        self.assertEqual(words[("しくなって", 1)], ("", "形容詞"))

    def test_bad_source_names_file_and_line(self):
        cases = [
            ({"lexicon/verbs.tsv": "# c\n書く\tq\taction\n"}, "lexicon/verbs.tsv:2"),
            ({"lexicon/verbs.tsv": "書く\tr\taction\n"}, "does not end in る"),
            ({"d/phrases.tsv": "abc\tx\n"}, "single-byte"),
            ({"d/phrases.tsv": "とても\tあいうえおかきくけこさしすせそたちつてとな\n"}, "longer than 20"),
            ({"d/phrases.tsv": "とても\t${NOPE}\n"}, "unknown variable"),
            ({"d/vocabulary.tsv": "とても\tぶち\nとても\tばり\n"}, "vocabulary.tsv:2"),
            ({"lexicon/verbs.tsv": "書く\tk\tmoving\n"}, "aspect must be action or state"),
            ({"forms/sounds.tsv": "a-o\tかが\tこ\n"}, "forms/sounds.tsv:1"),
            ({"forms/western.tsv": "w\tte\tu-o:うて\n"}, "unknown sound change u-o"),
            ({"forms/degree.tsv": "i\t{W}\tmaybe\n"}, "forms/degree.tsv:1: expected keep or convert"),
            ({"forms/tails.tsv": "neg\tん\tのん\talways\n"}, "forms/tails.tsv:1: expected keep or nothing"),
        ]
        for files, expected in cases:
            with self.subTest(expected=expected):
                with self.assertRaises(SourceError) as e:
                    build(files)
                self.assertIn(expected, str(e.exception))


class OwnCorpus(unittest.TestCase):
    """The rows are ranked on data/corpus alone: the tests' sentences never move one."""

    @staticmethod
    def tree(root):
        """A copy of the generator, data/source, data/corpus and the tests' sentences."""
        shutil.copytree(os.path.join(ROOT, "scripts", "sorivant_data"), os.path.join(root, "scripts", "sorivant_data"),
                        ignore=shutil.ignore_patterns("tests", "__pycache__"))
        shutil.copy(os.path.join(ROOT, "scripts", "build-dictionaries"), os.path.join(root, "scripts"))
        for folder in (("data", "source"), ("data", "corpus"), ("tests", "golden")):
            shutil.copytree(os.path.join(ROOT, *folder), os.path.join(root, *folder))

    @staticmethod
    def run_build(root, out):
        os.makedirs(out)
        done = subprocess.run([sys.executable, "-B", os.path.join(root, "scripts", "build-dictionaries"), "--out", out],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(done.stderr)
        return done.stdout

    @staticmethod
    def dics(folder):
        out = {}
        for name in sorted(os.listdir(folder)):
            if name.endswith(".dic"):
                with open(os.path.join(folder, name), "rb") as f:
                    out[name] = f.read()
        return out

    def test_a_sentence_added_to_a_test_leaves_the_dictionaries_as_they_are(self):
        with tempfile.TemporaryDirectory() as root:
            self.tree(root)
            report = self.run_build(root, os.path.join(root, "first"))
            shipped = self.dics(os.path.join(root, "first"))
            self.assertEqual(shipped, self.dics(os.path.join(ROOT, "data")))
            # A sentence that fires a row the cap drops would keep that row, were it ranked on.
            dropped = [line.split("dropped (over 10000 rows): ", 1)[1].split(",", 1)[0]
                       for line in report.splitlines() if "dropped (over" in line]
            self.assertTrue(dropped, "both dictionaries are over the cap, so something is dropped")
            sentence = f"{dropped[0]}。\n"
            for name in os.listdir(os.path.join(root, "tests", "golden")):
                with open(os.path.join(root, "tests", "golden", name), "a", encoding="utf-8") as f:
                    f.write(f"{sentence.strip()}\t{sentence.strip()}\n")
            self.run_build(root, os.path.join(root, "tests-grown"))
            self.assertEqual(self.dics(os.path.join(root, "tests-grown")), shipped)
            # The same sentence in the data build's own corpus does move a row.
            with open(os.path.join(root, "data", "corpus", "prose-ja.txt"), "a", encoding="utf-8") as f:
                f.write(sentence)
            self.run_build(root, os.path.join(root, "corpus-grown"))
            self.assertNotEqual(self.dics(os.path.join(root, "corpus-grown")), shipped)


if __name__ == "__main__":
    sys.exit(unittest.main())
