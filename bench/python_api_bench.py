#!/usr/bin/env python3
"""The Python module against the C++ call on the same 10 MB text, and threads.

    cmake --preset release && cmake --build --preset release
    python3 bench/python_api_bench.py build/release

Prints the C++ time (sorivant_api_bench, BM_ApiConvertUtf16), the Python
module's time for Dictionary.convert on the same text, their ratio, and how
the conversion of eight pieces scales with 1, 2, 4 and 8 threads.
"""

import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/release").resolve()
sys.path.insert(0, str(build / "python"))
import sorivant  # noqa: E402

source = pathlib.Path(__file__).resolve().parents[1]


def corpus(size):
    lines = []
    for line in (source / "tests" / "golden" / "hiroshima.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            lines.append(line.split("\t")[0])
    block = "\n".join(lines) + "\n"
    return block * (size // len(block.encode("utf-8")) + 1)


def best(runs, f):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


text = corpus(10 << 20)
with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
    f.write(text)
try:
    env = dict(os.environ, SORIVANT_BENCH_TEXT=f.name)
    run = subprocess.run(
        [str(build / "bin" / "sorivant_api_bench"), "--benchmark_filter=BM_ApiConvertUtf16",
         "--benchmark_format=json"],
        env=env, capture_output=True, text=True, check=True)
finally:
    os.unlink(f.name)
cpp = json.loads(run.stdout)["benchmarks"][0]
cpp_s = cpp["real_time"] / 1000.0 if cpp["time_unit"] == "ms" else cpp["real_time"]

dic = sorivant.Dictionary(build / "bin" / "広島弁.dic")
assert dic.convert(text) != text
py_s = best(10, lambda: dic.convert(text))
print(f"text: {len(text.encode('utf-8')) / 1e6:.1f} MB UTF-8, {len(text)} characters")
print(f"C++ Dictionary::Convert (UTF-16): {cpp_s * 1000:.1f} ms")
print(f"Python Dictionary.convert (str):  {py_s * 1000:.1f} ms   ratio {py_s / cpp_s:.2f}")

pieces = [text] * 8
one = best(3, lambda: [dic.convert(p) for p in pieces])
for threads in (1, 2, 4, 8):
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        t = best(3, lambda: list(pool.map(dic.convert, pieces)))
    print(f"{threads} thread(s), 8 texts of 10 MB: {t * 1000:.0f} ms, speed-up {one / t:.2f}")
