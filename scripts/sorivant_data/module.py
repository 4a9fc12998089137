"""The sorivant Python module the data tools load, scan and explain with: the one on
sys.path, else the one a build of this tree made (build/<preset>/python)."""
import importlib
import os
import sys

from .paths import ROOT

# Sanitizer builds make no module; a release build's is as good as a dev build's.
PRESETS = ("dev", "release")


class ModuleError(Exception):
    pass


def load_module(folder=None):
    """The module from folder when given, else from sys.path, else from this tree's build."""
    tried = []
    if folder:
        candidates = [folder]
    else:
        try:
            return importlib.import_module("sorivant")
        except ImportError as e:
            tried.append(f"sys.path ({e})")
        candidates = [os.path.join(ROOT, "build", p, "python") for p in PRESETS]
    for path in candidates:
        if not os.path.isdir(os.path.join(path, "sorivant")):
            tried.append(path)
            continue
        sys.path.insert(0, path)
        try:
            return importlib.import_module("sorivant")
        except ImportError as e:
            tried.append(f"{path} ({e})")
        finally:
            sys.path.remove(path)
    raise ModuleError("the sorivant Python module is not found (build it: cmake --build --preset dev; "
                      "or name its folder with --module): tried " + "; ".join(tried))
