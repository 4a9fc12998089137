"""A dictionary's rows, and the row map the generator writes beside a shipped one."""
import os
import shutil
import tempfile
from dataclasses import dataclass

from .explain import ExplainError, open_dictionary


class DictionaryError(Exception):
    pass


@dataclass
class Row:
    line: int  # 1-based line in the .dic
    source: str = ""  # source and dialect as the scan reports them where the row fires
    dialect: str = ""
    origin: str = ""  # data/source file and line (hiroshima/phrases.tsv:12), '' without a row map
    lemma: str = ""
    pos: str = ""
    register: str = ""

    def family(self):
        """The source line the row was expanded from, without the lexicon line that filled it in."""
        return self.origin.split(" + ")[0] if self.origin else f"{self.line}行目"


def row_map_path(dic_path):
    stem, ext = os.path.splitext(dic_path)
    return stem + ".rows.tsv" if ext.lower() == ".dic" else dic_path + ".rows.tsv"


def read_row_map(path, rows):
    """Fills in origin, lemma, part of speech and register from X.rows.tsv (ROW, SOURCE, LEMMA,
    POS, REGISTER, LINE_END; a map of the first four only is read too)."""
    seen = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) > 6:
                raise DictionaryError(f"{path}:{number}: more than six columns")
            cells += [""] * (6 - len(cells))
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
            r.origin, r.lemma, r.pos, r.register = (c.strip() for c in cells[1:5])
    if len(seen) != len(rows):
        raise DictionaryError(f"{path}: lists {len(seen)} rows, the dictionary has {len(rows)}: "
                              "the map does not belong to this dictionary (rebuild both)")


def load(dic_path, map_path=None, module_dir=None, exact=False):
    """The dictionary as the program loads it, its rows, and the row map read (its path)
    or None when there is none."""
    try:
        dictionary = open_dictionary(dic_path, module_dir, exact)
    except ExplainError as e:
        raise DictionaryError(str(e)) from e
    rows = [Row(n) for n in range(1, len(dictionary) + 1)]
    path = map_path or row_map_path(dic_path)
    if map_path is None and not os.path.isfile(path):
        return dictionary, rows, None
    try:
        read_row_map(path, rows)
    except OSError as e:
        raise DictionaryError(f"{path}: {e.strerror}") from e
    return dictionary, rows, path


def load_without_registers(dic_path, map_path=None, module_dir=None):
    """The dictionary as the default conversion loads it with its row map's REGISTER column emptied: only the
    boundary and word rules hold rows back. The rows and the row map read are the real ones."""
    path = map_path or row_map_path(dic_path)
    if not os.path.isfile(path):
        raise DictionaryError(f"{path}: no row map, so no registers to leave out")
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, os.path.basename(dic_path))
        try:
            shutil.copyfile(dic_path, copy)
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except OSError as e:
            raise DictionaryError(f"{e.filename}: {e.strerror}") from e
        header = lines[0].lstrip("# ").split("\t") if lines and lines[0].startswith("#") else []
        if "REGISTER" not in header:
            raise DictionaryError(f"{path}: its header names no REGISTER column")
        column = header.index("REGISTER")
        with open(row_map_path(copy), "w", encoding="utf-8") as f:
            for line in lines:
                cells = line.split("\t")
                if not line.startswith("#") and len(cells) > column:
                    cells[column] = ""
                f.write("\t".join(cells) + "\n")
        dictionary, rows, _ = load(copy, None, module_dir, exact=False)
    rows = [Row(n) for n in range(1, len(dictionary) + 1)]
    read_row_map(path, rows)
    return dictionary, rows, path
