"""The shipped dictionaries (data/*.dic) and their row maps, built from data/source/."""
from .builder import Builder
from .rows import Row, RowSet
from .sources import SourceError

__all__ = ["Builder", "Row", "RowSet", "SourceError"]
