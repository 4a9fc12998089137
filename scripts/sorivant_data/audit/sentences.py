"""Sentences from paragraphs of text, and corpus files read as sentences."""
import re

ENDS = "。！？"
# Closing marks that belong to the sentence their stop ends (「……。」).
CLOSERS = "」』）)］]】〉》\"'”’"
JAPANESE = re.compile(r"[\u3041-\u30ff\u3400-\u9fff\uf900-\ufaff]")
SPACE = re.compile(r"\s+")
# Characters the converter or the analyser would read as line ends, and other
# control characters: a sentence is one line for both.
BREAKING = re.compile(r"[\x00-\x1f\x7f\x85\u2028\u2029]")


def clean(text):
    return SPACE.sub(" ", BREAKING.sub(" ", text)).strip()


def split_sentences(paragraph):
    """Cuts after 。！？ (and a full-width period not followed by a digit),
    keeping closing brackets with the sentence they end."""
    out = []
    start = 0
    i = 0
    n = len(paragraph)
    while i < n:
        c = paragraph[i]
        stop = c in ENDS or (c == "．" and not (i + 1 < n and paragraph[i + 1].isdigit()))
        i += 1
        if stop:
            while i < n and (paragraph[i] in CLOSERS or paragraph[i] in ENDS):
                i += 1
            out.append(paragraph[start:i])
            start = i
    out.append(paragraph[start:])
    return [s for s in (clean(s) for s in out) if s]


def japanese_sentences(paragraphs):
    """The sentences of the paragraphs that hold Japanese text, each once, first occurrence first."""
    seen = set()
    out = []
    for p in paragraphs:
        for s in split_sentences(p):
            if s not in seen and JAPANESE.search(s):
                seen.add(s)
                out.append(s)
    return out


def text_paragraphs(path):
    """A plain text corpus: one paragraph a line; blank lines and lines starting with # are skipped."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.strip() and not line.lstrip().startswith("#"):
                yield line
