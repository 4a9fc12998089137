"""Sentences of the Japanese manual pages (manpages-ja), the corpus the word counts come from."""
import gzip
import os
import re

MAN_DIR = "/usr/share/man/ja"

_FONT_MACRO = re.compile(r"^\.(?:B|I|BI|IR|RI|BR|RB|IB)\s+(.*)")
_ESCAPE = re.compile(r"\\f[BIRP]|\\f\(..|\\\*\(..|\\\(..|\\[&e-]|\\s[-+]?\d")
_JAPANESE = re.compile(r"[\u3040-\u30ff\u4e00-\u9fff]")


def _paragraphs(text):
    lines = []
    for line in text.split("\n"):
        if line.startswith((".", "'")):
            m = _FONT_MACRO.match(line)
            if not m:
                if lines:
                    yield "".join(lines)
                    lines = []
                continue
            line = m.group(1).replace('"', "")
        lines.append(_ESCAPE.sub("", line).replace("\\", ""))
    if lines:
        yield "".join(lines)


def sentences(man_dir=MAN_DIR):
    """Each distinct sentence of the pages, in file order: roff requests dropped,
    font changes kept as text, split after 。."""
    seen = set()
    for folder, _, files in sorted(os.walk(man_dir)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                raw = f.read()
            if name.endswith(".gz"):
                raw = gzip.decompress(raw)
            try:
                text = raw.decode("utf-8")
            except UnicodeDecodeError:
                text = raw.decode("euc-jp", "replace")
            for para in _paragraphs(text):
                for s in re.split(r"(?<=。)", para):
                    s = s.strip()
                    if len(s) >= 6 and _JAPANESE.search(s) and s not in seen:
                        seen.add(s)
                        yield s
