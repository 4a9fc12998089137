"""Each test gets a home and data folder of its own, so nothing reaches the
user's real ones, and finds the build's sorivant-convert and sources."""

import os
import pathlib

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("SORIVANT_SOURCE_DIR", pathlib.Path(__file__).parents[2]))


@pytest.fixture(autouse=True)
def own_home(tmp_path, monkeypatch):
    home = tmp_path / "home"
    (home / ".local" / "share").mkdir(parents=True)
    monkeypatch.setenv("HOME", str(home))
    monkeypatch.setenv("XDG_DATA_HOME", str(home / ".local" / "share"))
    monkeypatch.setenv("XDG_CONFIG_HOME", str(home / ".config"))
    monkeypatch.setenv("XDG_CACHE_HOME", str(home / ".cache"))
    return home


@pytest.fixture
def user_folder(own_home):
    folder = own_home / ".local" / "share" / "sorivant"
    folder.mkdir(parents=True)
    return folder


@pytest.fixture
def convert_tool():
    tool = os.environ.get("SORIVANT_CONVERT")
    if not tool:
        pytest.skip("SORIVANT_CONVERT names no sorivant-convert")
    return tool


def golden(name):
    """The golden sentences of tests/golden/NAME: (input, expected) pairs."""
    cases = []
    for line in (SOURCE_DIR / "tests" / "golden" / name).read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            source, expected = line.split("\t")
            cases.append((source, expected))
    return cases
