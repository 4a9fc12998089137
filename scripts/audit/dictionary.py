"""A dictionary's rows, and the row map the generator writes beside a shipped one."""
import os
from dataclasses import dataclass

MAX_DIALECT = 20


class DictionaryError(Exception):
    pass


@dataclass
class Row:
    line: int  # 1-based line in the .dic
    source: str
    dialect: str
    origin: str = ""  # data/source file and line (hiroshima/phrases.tsv:12), '' without a row map
    lemma: str = ""
    pos: str = ""

    def family(self):
        """The source line the row was expanded from, without the lexicon line that filled it in."""
        return self.origin.split(" + ")[0] if self.origin else f"{self.line}行目"


def read_dic(path):
    """Rows as the loader reads them: code page 932, the first comma splits, 20 dialect characters kept."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise DictionaryError(f"{path}: {e.strerror}") from e
    text = data.decode("cp932", errors="replace")
    lines = text.split("\r\n" if "\r\n" in text else "\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = []
    for i, line in enumerate(lines, 1):
        source, comma, dialect = line.partition(",")
        if not comma:
            raise DictionaryError(f"{path}:{i}: no comma in the line")
        rows.append(Row(i, source, dialect[:MAX_DIALECT]))
    return rows


def row_map_path(dic_path):
    stem, ext = os.path.splitext(dic_path)
    return stem + ".rows.tsv" if ext.lower() == ".dic" else dic_path + ".rows.tsv"


def read_row_map(path, rows):
    """Fills in origin, lemma and part of speech from X.rows.tsv (ROW, SOURCE, LEMMA, POS)."""
    seen = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) > 4:
                raise DictionaryError(f"{path}:{number}: more than four columns")
            cells += [""] * (4 - len(cells))
            try:
                row = int(cells[0])
            except ValueError:
                raise DictionaryError(f"{path}:{number}: row number expected, found {cells[0]!r}") from None
            if not 1 <= row <= len(rows):
                raise DictionaryError(f"{path}:{number}: row {row} is not in the dictionary ({len(rows)} rows)")
            if row in seen:
                raise DictionaryError(f"{path}:{number}: row {row} listed twice")
            seen.add(row)
            r = rows[row - 1]
            r.origin, r.lemma, r.pos = cells[1].strip(), cells[2].strip(), cells[3].strip()
    if len(seen) != len(rows):
        raise DictionaryError(f"{path}: lists {len(seen)} rows, the dictionary has {len(rows)}: "
                              "the map does not belong to this dictionary (rebuild both)")


def load(dic_path, map_path=None):
    """The rows, and the row map read (its path) or None when there is none."""
    rows = read_dic(dic_path)
    path = map_path or row_map_path(dic_path)
    if map_path is None and not os.path.isfile(path):
        return rows, None
    try:
        read_row_map(path, rows)
    except OSError as e:
        raise DictionaryError(f"{path}: {e.strerror}") from e
    return rows, path
