"""Reading data/source: TAB-separated UTF-8 tables and the dialect's words."""
import os
import re


class SourceError(Exception):
    """A source file that cannot be built; the message names the file and line."""


def read_table(path, min_cols, max_cols, rel=None):
    """Yields (line number, columns) of a TAB-separated UTF-8 file; # starts a comment."""
    name = rel or path
    try:
        f = open(path, encoding="utf-8")
    except FileNotFoundError:
        raise SourceError(f"{name}: no such file") from None
    with f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cols = line.split("\t")
            while cols and cols[-1] == "":
                cols.pop()
            if not min_cols <= len(cols) <= max_cols:
                raise SourceError(
                    f"{name}:{n}: expected {min_cols} to {max_cols} TAB-separated columns, got {len(cols)}"
                )
            yield n, cols


class Source:
    """One source tree and the dialect folder in it; ${NAME} stands for the dialect's words."""

    def __init__(self, root, dialect):
        self.root = root
        self.dialect = dialect
        self.vars = {}
        for _, (name, value) in self.table((dialect, "dialect.tsv"), 2, 2):
            self.vars[name] = value

    def table(self, parts, min_cols, max_cols):
        """Yields (where, columns), where is the file relative to the tree and the line: hiroshima/phrases.tsv:12."""
        rel = "/".join(parts)
        for n, cols in read_table(os.path.join(self.root, *parts), min_cols, max_cols, rel):
            yield f"{rel}:{n}", cols

    def expand(self, text, where):
        def var(m):
            if m.group(1) not in self.vars:
                raise SourceError(f"{where}: unknown variable ${{{m.group(1)}}}")
            return self.vars[m.group(1)]

        return re.sub(r"\$\{(\w+)\}", var, text)


def fill(template, forms, where):
    """Replaces {KEY} by forms[KEY]; ${NAME} is left for Source.expand."""

    def key(m):
        k = m.group(1)
        if k not in forms:
            raise SourceError(f"{where}: unknown form {{{k}}}")
        return forms[k]

    return re.sub(r"(?<!\$)\{(\w+)\}", key, template)


def read_dialects(root):
    """The dialects the tree builds: (folder, dictionary file name), in file order."""
    return [
        (cols[0], cols[1])
        for _, cols in read_table(os.path.join(root, "dialects.tsv"), 2, 2, "dialects.tsv")
    ]
