import os
import pathlib
from typing import List, NamedTuple, Optional, Tuple, Type

__version__: str

class Error(Exception):
    file: str
    line: int
    reason: str
    code: str
    def __init__(self, message: str, file: str, line: int, reason: str, code: str) -> None: ...

class Substitution(NamedTuple):
    position: int
    line: int
    column: int
    dictionary_line: int
    source: str
    dialect: str

class DeadRow(NamedTuple):
    line: int
    why: str
    by_line: int

class DamagedLine(NamedTuple):
    line: int
    first_bad_byte: int

class CheckResult(NamedTuple):
    encoding: str
    dead_rows: List[DeadRow]
    damaged_lines: List[DamagedLine]
    cut_lines: List[int]
    @property
    def clean(self) -> bool: ...

class DictionaryFile(NamedTuple):
    name: str
    path: pathlib.Path
    user: bool

class Dictionary:
    def __init__(self, name_or_path: str | os.PathLike[str] = ...) -> None: ...
    def convert(self, text: str) -> str: ...
    def convert_bytes(self, data: bytes) -> bytes: ...
    def explain(self, text: str) -> List[Substitution]: ...
    def check(self) -> CheckResult: ...
    def __len__(self) -> int: ...
    @property
    def path(self) -> pathlib.Path: ...
    def __reduce__(self) -> Tuple[Type[Dictionary], Tuple[pathlib.Path]]: ...

def default_dictionary() -> Dictionary: ...
def convert(text: str) -> str: ...
def dictionaries() -> List[DictionaryFile]: ...
