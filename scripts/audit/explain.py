"""The substitutions sorivant-convert --explain reports for a list of sentences, one a line."""
import os
import re
import shutil
import subprocess
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# "position (line:column) N行目: ..." -- only the numbers are read; what follows may grow.
LINE = re.compile(r"^\s*(\d+)\s*\(\s*(\d+)\s*:\s*(\d+)\s*\)\s*(\d+)\s*行目")
TOTAL = re.compile(r"^\s*置き換え\s*(\d+)\s*か所\s*$")


class ExplainError(Exception):
    pass


@dataclass
class Hit:
    sentence: int  # 0-based index into the sentences
    start: int  # index of the first replaced character in the sentence
    row: int  # 1-based dictionary line


def find_converter(given=None):
    if given:
        return given
    env = os.environ.get("SORIVANT_CONVERT")
    if env:
        return env
    for preset in ("dev", "release", "asan"):
        path = os.path.join(ROOT, "build", preset, "bin", "sorivant-convert")
        if os.access(path, os.X_OK):
            return path
    found = shutil.which("sorivant-convert")
    if found:
        return found
    raise ExplainError("sorivant-convert not found: build it (cmake --build --preset dev) or name it with --convert")


def _utf16_to_index(sentence):
    """Maps a 0-based offset in 16-bit units to the index of the character it falls on."""
    table = []
    for i, c in enumerate(sentence):
        table.append(i)
        if ord(c) > 0xFFFF:
            table.append(i)
    table.append(len(sentence))
    return table


def substitutions(converter, dic_path, sentences):
    text = "\n".join(sentences) + "\n"
    try:
        done = subprocess.run([converter, "--utf8", "--explain", "-d", dic_path], input=text.encode("utf-8"),
                              capture_output=True, check=False)
    except OSError as e:
        raise ExplainError(f"cannot run {converter}: {e}") from e
    errors = done.stderr.decode("utf-8", errors="replace").strip()
    if done.returncode != 0:
        raise ExplainError(f"{converter} --explain failed ({done.returncode}): {errors}")
    hits = []
    total = None
    tables = {}
    for number, line in enumerate(done.stdout.decode("utf-8", errors="replace").splitlines(), 1):
        m = LINE.match(line)
        if m:
            sentence = int(m.group(2)) - 1
            if not 0 <= sentence < len(sentences):
                raise ExplainError(f"--explain line {number} names line {sentence + 1}, beyond the input: {line}")
            if sentence not in tables:
                tables[sentence] = _utf16_to_index(sentences[sentence])
            table = tables[sentence]
            column = int(m.group(3)) - 1
            if not 0 <= column < len(table) - 1:
                raise ExplainError(f"--explain line {number} names column {column + 1}, beyond its line: {line}")
            hits.append(Hit(sentence, table[column], int(m.group(4))))
            continue
        m = TOTAL.match(line)
        if m:
            total = int(m.group(1))
            continue
        if line.strip():
            raise ExplainError(f"--explain line {number} not understood: {line}")
    if total is None:
        raise ExplainError("--explain gave no total line (置き換え K か所)")
    if total != len(hits):
        raise ExplainError(f"--explain counted {total} substitutions but listed {len(hits)}")
    return hits, errors
