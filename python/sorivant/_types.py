"""The plain Python types the compiled module hands out."""

from typing import List, NamedTuple
import pathlib


class Error(Exception):
    """A dictionary that cannot be loaded, or text that cannot be read.

    file is the file it is about ("" when none), line the 1-based line (0 when
    not about a line), reason the reason in plain Japanese, code one of
    "not_found", "cannot_read", "bad_line", "too_many_rows", "no_name",
    "bad_name", "malformed_text", "stream", "analyser", "unread_encoding" (UTF-32
    or ISO-2022-JP, which are not read), "other".
    """

    def __init__(self, message: str, file: str, line: int, reason: str, code: str) -> None:
        super().__init__(message)
        self.file = file
        self.line = line
        self.reason = reason
        self.code = code

    def __reduce__(self):
        return (type(self), (str(self), self.file, self.line, self.reason, self.code))


class Substitution(NamedTuple):
    """One replacement: where in the text, which dictionary line, what by what."""

    position: int  # 1-based, in UTF-16 units of the text
    line: int  # 1-based; CR LF, LF and a lone CR each end a line
    column: int  # 1-based, in UTF-16 units from the line start
    dictionary_line: int  # 1-based line of the row in the dictionary file
    source: str
    dialect: str


class DeadRow(NamedTuple):
    """A row that can never win, why, and the earlier row that wins instead (0: none)."""

    line: int
    why: str  # "single_byte_start", "undecodable_start", "shadowed_by_earlier", "after_single_comma"
    by_line: int


class DamagedLine(NamedTuple):
    """A dictionary line holding bytes that are not text in the file's encoding."""

    line: int
    first_bad_byte: int  # 1-based in the file


class CheckResult(NamedTuple):
    """What Dictionary.check() finds."""

    encoding: str
    dead_rows: List[DeadRow]
    damaged_lines: List[DamagedLine]
    cut_lines: List[int]

    @property
    def clean(self) -> bool:
        """No dead rows and no damaged lines."""
        return not self.dead_rows and not self.damaged_lines


class DictionaryFile(NamedTuple):
    """A dictionary the search folders hold."""

    name: str
    path: pathlib.Path
    user: bool  # from the user's own data folder


class ReplacedCharactersWarning(UserWarning):
    """Characters the output encoding cannot hold were replaced, as the command line warns.

    Shift_JIS writes them as "?"; the Unicode encodings write a lone surrogate (half of a
    pair, which no encoding holds) as U+FFFD. encoding is the encoding written, count how many.
    """

    def __init__(self, encoding: str, count: int) -> None:
        stand_in = "「?」" if encoding == "Shift_JIS" else "「U+FFFD」"
        super().__init__(f"{encoding} で書けない文字が {count} 個あり、{stand_in}に置き換えました。")
        self.encoding = encoding
        self.count = count
