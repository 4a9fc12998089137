"""The README's Dask example, run as it stands on a few files with two workers."""

import os
import re
import subprocess
import sys

import pytest

import sorivant
from conftest import SOURCE_DIR, golden

pytest.importorskip("dask.distributed")


def _example():
    readme = (SOURCE_DIR / "README.md").read_text(encoding="utf-8")
    blocks = re.findall(r"```python\n(# convert_folder\.py.*?)```", readme, re.S)
    assert len(blocks) == 1, "the README holds one convert_folder.py"
    return blocks[0]


def test_readme_example_converts_a_folder_on_two_workers(tmp_path):
    script = tmp_path / "convert_folder.py"
    script.write_text(_example(), encoding="utf-8")
    src, dst = tmp_path / "in", tmp_path / "out"
    text = "".join(source + "\r\n" for source, _ in golden("hiroshima.tsv")[:20])
    inputs = {
        "sjis.txt": text.encode("cp932"),
        "sub/utf8.txt": text.encode("utf-8"),
        "sub/deeper/bom.txt": b"\xef\xbb\xbf" + text.encode("utf-8"),
        "utf16.txt": text.encode("utf-16"),
        "empty.txt": b"",
    }
    for name, data in inputs.items():
        (src / name).parent.mkdir(parents=True, exist_ok=True)
        (src / name).write_bytes(data)
    run = subprocess.run(
        [sys.executable, str(script), str(src), str(dst)],
        capture_output=True,
        text=True,
        timeout=240,
        cwd=tmp_path,
        env=dict(os.environ),
    )
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == f"{len(inputs)} files converted"
    dic = sorivant.Dictionary()
    for name, data in inputs.items():
        out = (dst / name).read_bytes()
        assert out == dic.convert_bytes(data), name
        if data:
            assert out != data, name
