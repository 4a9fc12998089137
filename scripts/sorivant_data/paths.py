"""Where the repository's data lives, seen from the package."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")
SOURCE = os.path.join(DATA, "source")
CORPUS = os.path.join(DATA, "corpus")
