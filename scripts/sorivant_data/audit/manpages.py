"""The running text of manual pages: roff (man and mdoc macros) stripped to paragraphs."""
import gzip
import os
import re
import subprocess

DEFAULT_DIR = "/usr/share/man/ja"

# Requests and macros after which a new paragraph starts.
BREAKS = {
    "PP", "LP", "P", "SH", "SS", "TP", "TQ", "IP", "HP", "sp", "br", "bp", "RS", "RE", "in", "ti", "ce",
    "Sh", "Ss", "Pp", "Lp", "Bl", "El", "It", "Bd", "Ed", "D1", "Dl", "Nd", "Rs", "Re",
}
# Headings and tags: their arguments are a paragraph of their own.
HEADINGS = {"SH", "SS", "Sh", "Ss", "Nd", "D1", "Dl", "It"}
# Font macros whose arguments are running text; the alternating ones join without spaces.
FONTS = {"B", "I", "SM", "SB"}
ALTERNATING = {"BR", "RB", "IR", "RI", "BI", "IB"}
# mdoc macros whose arguments are running text, and the macro names that may
# appear among those arguments.
MDOC_TEXT = {
    "Nm", "Ar", "Fl", "Cm", "Em", "Sy", "Li", "Dq", "Sq", "Ql", "Pq", "Op", "Pa", "Va", "Ev", "Xr", "Ic",
    "Fn", "Fa", "Ft", "Dv", "Er", "Ms", "No", "Ns", "Pf", "Aq", "Bq", "Brq", "Qq", "Tn", "Ux", "At", "Bx",
    "Dx", "Fx", "Nx", "Ox", "Bsx", "St", "Lk", "Mt", "Ad", "An", "Cd", "In", "Ot", "Vt", "Lb",
}
COLUMNS = re.compile(r"^(\s*\S.*?\S?)\s{3,}(\S.*)$")
MDOC_CALLABLE = MDOC_TEXT | {"Ta", "Oc", "Oo", "Qo", "Qc", "Do", "Dc", "So", "Sc", "Po", "Pc", "Ao", "Ac"}
MDOC_HEADINGS = {"It", "Nd", "D1", "Dl"}
SKIPPED_BLOCKS = {"de": "..", "de1": "..", "am": "..", "ig": ".."}

SPECIAL = {
    "em": "—", "en": "–", "hy": "-", "mi": "-", "aq": "'", "dq": '"', "lq": "“", "rq": "”", "oq": "‘",
    "cq": "’", "bu": "•", "co": "©", "rg": "®", "tm": "™", "mu": "×", "di": "÷", "+-": "±", "<=": "≤",
    ">=": "≥", "->": "→", "<-": "←", "ti": "~", "ha": "^", "ba": "|", "rs": "\\", "sl": "/", "ul": "_",
    "de": "°", "Fo": "«", "Fc": "»", "fo": "‹", "fc": "›", "pl": "+", "eq": "=", "sq": "□", "**": "*",
}
STRINGS = {"lq": "“", "rq": "”", "R": "®", "Tm": "™", "Lq": "“", "Rq": "”"}

ESCAPE = re.compile(
    r"\\(?:"
    r"(?P<comment>\".*$)"
    r"|f(?:\[[^\]]*\]|\(..|.)"
    r"|s(?:[+-]?\d+|\([+-]?\d\d|\[[^\]]*\]|'[^']*')"
    r"|\*(?P<string>\[[^\]]*\]|\(..|.)"
    r"|\((?P<special>..)"
    r"|\[(?P<named>[^\]]*)\]"
    r"|[nk](?:\[[^\]]*\]|\(..|.)"
    r"|[whvoxlLbDZ]'[^']*'"
    r"|(?P<char>.)"
    r")"
)
PLAIN_ESCAPES = {"e": "\\", "\\": "\\", "-": "-", " ": " ", "~": " ", "0": " ", "t": "\t", "'": "'", "`": "`", ".": "."}


def _escape(m):
    if m.group("comment") is not None:
        return ""
    if m.group("string") is not None:
        name = m.group("string").strip("[]")
        return STRINGS.get(name[1:] if name.startswith("(") else name, "")
    if m.group("special") is not None:
        return SPECIAL.get(m.group("special"), "")
    if m.group("named") is not None:
        return SPECIAL.get(m.group("named"), "")
    c = m.group("char")
    if c is not None:
        return PLAIN_ESCAPES.get(c, "")
    return ""


def inline(text):
    """Text with its escapes resolved or removed."""
    return ESCAPE.sub(_escape, text)


def _arguments(rest):
    """Request arguments: separated by spaces, "double quoted" groups, "" a quote inside them."""
    args = []
    i, n = 0, len(rest)
    while i < n:
        while i < n and rest[i] in " \t":
            i += 1
        if i >= n:
            break
        if rest[i] == '"':
            i += 1
            word = []
            while i < n:
                if rest[i] == '"':
                    if i + 1 < n and rest[i + 1] == '"':
                        word.append('"')
                        i += 2
                        continue
                    i += 1
                    break
                word.append(rest[i])
                i += 1
            args.append("".join(word))
        else:
            j = i
            while j < n and rest[j] not in " \t":
                j += 1
            args.append(rest[i:j])
            i = j
    return args


def _join(lines):
    """Filled lines joined: no space between two Japanese characters, one elsewhere."""
    out = ""
    for line in lines:
        line = line.strip()
        if not line:
            continue
        if out and not (_wide(out[-1]) and _wide(line[0])):
            out += " "
        out += line
    return out


def _wide(c):
    return ord(c) >= 0x3000


def paragraphs(roff):
    """The text paragraphs of one page, in order. No-fill blocks and table cells give one paragraph a line."""
    out = []
    current = []
    state = {"nofill": False, "table": None, "tag": False, "block_end": None}

    def flush():
        if current:
            text = _join(current)
            if text:
                out.append(text)
            current.clear()

    def text_line(text):
        # help2man sets an option and its description on one line, apart by a run of spaces.
        column = COLUMNS.match(text)
        if column and not state["nofill"]:
            flush()
            out.append(column.group(1).strip())
            state["tag"] = False
            text = column.group(2)
        if state["nofill"] or state["tag"]:
            flush()
            current.append(text)
            flush()
            state["tag"] = False
        else:
            current.append(text)

    for raw in roff.splitlines():
        if state["block_end"] is not None:
            if raw.strip() == state["block_end"]:
                state["block_end"] = None
            continue
        if state["table"] is not None:
            if _table_line(raw, state, out, flush):
                continue
        if raw.startswith((".", "'")):
            request = raw[1:].lstrip()
            if request.startswith('\\"') or not request:
                continue
            name, _, rest = request.partition(" ")
            name = name.strip()
            if name in SKIPPED_BLOCKS:
                state["block_end"] = SKIPPED_BLOCKS[name]
                continue
            if name == "TS":
                flush()
                state["table"] = "format"
                continue
            if name in ("nf", "EX"):
                flush()
                state["nofill"] = True
                continue
            if name in ("fi", "EE"):
                flush()
                state["nofill"] = False
                continue
            if name == "so":
                continue
            args = _arguments(inline(rest))
            if name in BREAKS:
                flush()
                state["tag"] = False
                if name in HEADINGS and args:
                    words = [a for a in args if not (name in MDOC_HEADINGS and a in MDOC_CALLABLE)]
                    if words:
                        out.append(_join([" ".join(words)]))
                elif name == "IP" and args:
                    out.append(_join([args[0]]))
                elif name in ("TP", "TQ"):
                    state["tag"] = True
                continue
            if name in FONTS:
                if args:
                    text_line(" ".join(args))
                continue
            if name in ALTERNATING:
                text_line("".join(args))
                continue
            if name in MDOC_TEXT:
                words = [a for a in args if a not in MDOC_CALLABLE]
                if words:
                    text_line(" ".join(words))
                continue
            continue
        text = inline(raw)
        if not text.strip():
            flush()
            continue
        text_line(text)
    flush()
    return [p for p in out if p.strip()]


def _table_line(raw, state, out, flush):
    """Handles one line inside .TS/.TE; False when the line is not the table's."""
    line = raw.rstrip()
    if line.startswith((".TE", "'TE")):
        state["table"] = None
        return True
    if line.startswith((".T&", "'T&")):
        state["table"] = "format"
        return True
    if state["table"] == "format":
        if line.endswith("."):
            state["table"] = "data"
        return True
    if state["table"] == "block":
        if line.startswith("T}"):
            flush()
            state["table"] = "data"
            rest = line[2:].lstrip("\t")
            for cell in rest.split("\t") if rest else []:
                _cell(cell, out)
            return True
        return False
    if line.startswith((".", "'")):
        return False
    cells = inline(line).split("\t")
    for cell in cells:
        if cell.strip() == "T{":
            state["table"] = "block"
            continue
        _cell(cell, out)
    return True


def _cell(cell, out):
    cell = cell.strip()
    if cell and cell not in ("_", "=", "T{"):
        out.append(cell)


def page_files(folder=DEFAULT_DIR):
    """Every page under folder (gzip-compressed or plain), in a stable order."""
    found = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            found.append(os.path.join(root, name))
    return found


def read_page(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()
    return data.decode("utf-8", errors="replace")


class NoPages(FileNotFoundError):
    pass


PACKAGE = "manpages-ja"


def _dpkg_query(*args):
    try:
        done = subprocess.run(["dpkg-query", *args], capture_output=True, text=True, check=False)
    except OSError as e:
        raise NoPages(f"cannot run dpkg-query to list {PACKAGE}'s pages: {e.strerror}") from e
    if done.returncode != 0:
        raise NoPages(f"{PACKAGE} is not installed (dpkg-query: {done.stderr.strip()}): apt-get install {PACKAGE}")
    return done.stdout


def package_pages(package=PACKAGE, folder=DEFAULT_DIR):
    """(version, pages): the pages the package itself installs under folder, whatever
    other packages put beside them, so what is counted on them is the same on every machine."""
    version = _dpkg_query("-W", "-f=${Version}", package).strip()
    prefix = folder.rstrip("/") + "/"
    pages = sorted(p for p in _dpkg_query("-L", package).splitlines()
                   if p.startswith(prefix) and os.path.isfile(p))
    if not pages:
        raise NoPages(f"{package} {version} lists no manual pages under {folder}")
    return version, pages


def corpus_paragraphs(folder=DEFAULT_DIR, paths=None):
    """The paragraphs of every page under folder, or of the pages named."""
    if paths is None:
        paths = page_files(folder)
    if not paths:
        raise NoPages(f"no manual pages under {folder} (Debian package manpages-ja)")
    for path in paths:
        text = read_page(path)
        if text.lstrip().startswith(".so "):
            continue
        yield from paragraphs(text)
