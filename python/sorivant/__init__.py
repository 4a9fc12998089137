"""Standard Japanese into Hiroshima dialect (広島弁) by phrase dictionaries.

    >>> import sorivant
    >>> sorivant.convert("今日は寒いから")
    '今日は寒いけぇ'
    >>> [s.dialect for s in sorivant.default_dictionary().explain("寒いから")]
    ['いけぇ']

The conversion is the sorivant programs' own, with the same results.
"""

import threading
from typing import List, Optional

from ._types import (
    CheckResult,
    DamagedLine,
    DeadRow,
    DictionaryFile,
    Error,
    ReplacedCharactersWarning,
    Substitution,
)
from ._sorivant import Dictionary, __version__, encoding_of
from ._sorivant import dictionaries as _dictionaries

__all__ = [
    "CheckResult",
    "DamagedLine",
    "DeadRow",
    "Dictionary",
    "DictionaryFile",
    "Error",
    "ReplacedCharactersWarning",
    "Substitution",
    "convert",
    "default_dictionary",
    "dictionaries",
    "encoding_of",
    "__version__",
]

Dictionary.__module__ = __name__

_default: Optional[Dictionary] = None
_default_lock = threading.Lock()


def default_dictionary() -> Dictionary:
    """The default dictionary, 広島弁.dic, loaded on first use and kept."""
    global _default
    with _default_lock:
        if _default is None:
            _default = Dictionary()
        return _default


def convert(text: str) -> str:
    """text converted with the default dictionary."""
    return default_dictionary().convert(text)


def dictionaries() -> List[DictionaryFile]:
    """Every *.dic the search folders hold: the shipped ones first, then the user's own."""
    return _dictionaries()
