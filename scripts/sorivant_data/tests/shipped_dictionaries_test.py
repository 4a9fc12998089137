"""The shipped dictionaries as the program loads and scans them, through the sorivant module."""
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

from sorivant_data.dictionaries.main import corpus_files, read_corpus  # noqa: E402
from sorivant_data.dictionaries.rows import Row, RowSet  # noqa: E402
from sorivant_data.module import load_module  # noqa: E402

sorivant = load_module()


def shipped():
    return sorted(os.path.join(ROOT, "data", n) for n in os.listdir(os.path.join(ROOT, "data")) if n.endswith(".dic"))


class GeneratorScan(unittest.TestCase):
    def test_the_generator_ranks_rows_with_the_scan_the_program_makes(self):
        # The generator ranks over-cap candidates with a scan of its own; on the shipped
        # rows it must convert the corpus exactly as the program's plain scan does.
        sentences = read_corpus(corpus_files())
        for path in shipped():
            with self.subTest(dictionary=os.path.basename(path)):
                dictionary = sorivant.Dictionary(path, exact=True)
                self.assertTrue(dictionary.check().clean)
                rows = RowSet()
                with open(path, encoding="cp932", newline="") as f:
                    for line in f.read().split("\r\n")[:-1]:
                        source, _, dialect = line.partition(",")
                        rows.add(Row(source, dialect, "phrase", path))
                self.assertEqual(len(rows.rows), len(dictionary))
                for sentence in sentences:
                    self.assertEqual(rows.convert(sentence), dictionary.convert(sentence), sentence)


if __name__ == "__main__":
    sys.exit(unittest.main())
