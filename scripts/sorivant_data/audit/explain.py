"""The substitutions the sorivant module's explain reports for a list of sentences."""
from dataclasses import dataclass

from ..module import ModuleError, load_module


class ExplainError(Exception):
    pass


@dataclass
class Hit:
    sentence: int  # 0-based index into the sentences
    start: int  # index of the first replaced character in the sentence
    row: int  # 1-based dictionary line
    source: str
    dialect: str


def _utf16_to_index(sentence):
    """Maps a 0-based offset in 16-bit units to the index of the character it falls on."""
    table = []
    for i, c in enumerate(sentence):
        table.append(i)
        if ord(c) > 0xFFFF:
            table.append(i)
    table.append(len(sentence))
    return table


def open_dictionary(path, module_dir=None, exact=False):
    """The dictionary as the program loads it, converting by the plain scan when exact, else
    as the program does by default (reading words, where the module can)."""
    try:
        sorivant = load_module(module_dir)
    except ModuleError as e:
        raise ExplainError(str(e)) from e
    try:
        try:
            return sorivant.Dictionary(path, exact=exact)
        except TypeError:
            # A module without the word-aware conversion has the plain scan only.
            return sorivant.Dictionary(path)
    except sorivant.Error as e:
        raise ExplainError(str(e)) from e


def mode(dictionary, exact):
    """How the dictionary converts, as the report names it (exact: what was asked for)."""
    if getattr(type(dictionary), "exact", None) is None:
        return "exact" if exact else "exact (この sorivant は語を読みません / this module reads no words)"
    return "exact" if dictionary.exact else "words (MeCab)"


def substitutions(dictionary, sentences):
    """Every substitution of every sentence, each sentence scanned as a line of its own."""
    hits = []
    for n, sentence in enumerate(sentences):
        table = None
        for sub in dictionary.explain(sentence):
            if table is None:
                table = _utf16_to_index(sentence)
            column = sub.position - 1
            if sub.line != 1 or not 0 <= column < len(table) - 1:
                raise ExplainError(f"explain names {sub.line}:{sub.column}, beyond sentence {n + 1}: {sentence}")
            hits.append(Hit(n, table[column], sub.dictionary_line, sub.source, sub.dialect))
    return hits
