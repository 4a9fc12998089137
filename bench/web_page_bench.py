#!/usr/bin/python3
"""The web page in headless Chromium on 127.0.0.1: how soon it is ready, how
long 1 MB of Japanese takes and whether typing waits meanwhile, the memory a
50 MB file's conversion takes, and the bytes of the first view.

    scripts/web  (or cmake --preset web && cmake --build --preset web)
    /usr/bin/python3 bench/web_page_bench.py [build/web/site]
"""
import gzip
import shutil
import pathlib
import statistics
import sys
import tempfile
import threading
import time
import urllib.parse

source = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(source / "tests" / "web"))
from chromium import Served, start_browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

site = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else source / "build/web/site").resolve()
MB = 1 << 20


def japanese(size):
    lines = []
    for name in ("hiroshima.tsv", "bingo.tsv"):
        for line in (source / "tests/golden" / name).read_text(encoding="utf-8").splitlines():
            if line and not line.startswith("#"):
                lines.append(line.split("\t")[0])
    block = "\n".join(lines) + "\n"
    text = block * (size // len(block.encode("utf-8")) + 1)
    return text.encode("utf-8")[:size].decode("utf-8", "ignore")


def wait(driver, script, timeout=120):
    end = time.time() + timeout
    while time.time() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.01)
    raise TimeoutError(script)


def ready_ms(driver, url):
    driver.get(url)
    wait(driver, "return document.documentElement.dataset.ready")
    return driver.execute_script("return performance.getEntriesByName('sorivant-ready')[0].startTime")


def site_path(name):
    return urllib.parse.unquote(urllib.parse.urlparse(name).path).lstrip("/") or "index.html"


def sent(requests):
    total = raw = 0
    files = []
    for name, _ in requests:
        path = site_path(name)
        data = (site / path).read_bytes()
        packed = len(gzip.compress(data, 9))
        files.append((path, len(data), packed))
        raw += len(data)
        total += packed
    return total, raw, files


# Typing is blocked while the page's own thread is busy: a timer that should
# fire every 4 ms records how late it ran during the conversion.
LAG_PROBE = """
window.__lag = 0; window.__last = performance.now();
window.__probe = setInterval(() => { const now = performance.now();
  window.__lag = Math.max(window.__lag, now - window.__last - 4); window.__last = now; }, 4);
"""


def convert_megabyte(driver, text):
    driver.execute_script("document.getElementById('source').value = arguments[0];", text)
    driver.execute_script(LAG_PROBE)
    return driver.execute_async_script("""
        const done = arguments[0];
        const box = document.getElementById('source');
        const before = Number(document.documentElement.dataset.converted || 0);
        const start = performance.now();
        box.dispatchEvent(new Event('input'));
        const check = () => {
          if (Number(document.documentElement.dataset.converted || 0) > before) {
            const shown = performance.now() - start;
            requestAnimationFrame(() => setTimeout(() => {
              clearInterval(window.__probe);
              done({shown, painted: performance.now() - start, lag: window.__lag});
            }, 0));
          } else setTimeout(check, 1);
        };
        check();""")


def worker_ms(driver, text):
    # The worker alone, with nothing drawn: the conversion and its marks.
    return driver.execute_async_script("""
        const done = arguments[1];
        const w = new Worker('worker.js');
        let n = 0, start = 0;
        w.onmessage = (e) => {
          if (e.data.request === 'dialect') { start = performance.now(); w.postMessage({id: 2, type: 'convert', text: arguments[0]}); }
          else { done(performance.now() - start); w.terminate(); }
        };
        w.postMessage({id: 1, type: 'dialect', dialect: 'hiroshima'});""", text)


def rss(pid):
    """Resident memory of the process's own, not the program's mapped files."""
    try:
        for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("RssAnon:"):
                return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


def chromium_processes(driver, kind):
    """This browser's processes of a kind, found below its driver."""
    parents = {}
    for d in pathlib.Path("/proc").iterdir():
        if d.name.isdigit():
            try:
                parents[int(d.name)] = int((d / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    mine = {driver.service.process.pid}
    for _ in range(6):
        mine |= {pid for pid, parent in parents.items() if parent in mine}
    found = []
    for pid in mine:
        try:
            cmd = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes()
        except OSError:
            continue
        # Chromium rewrites its arguments into one string.
        if f"--type={kind}".encode() in cmd:
            found.append(pid)
    return found


def big_file(work, size):
    text = japanese(MB).encode("cp932", "replace")
    path = work / "50MB.txt"
    with open(path, "wb") as f:
        for _ in range(size // len(text)):
            f.write(text)
    return path


def convert_file(driver, path):
    """The time, and the resident memory of the renderer that grew most
    (the page's, which runs its worker): before and at its peak."""
    renderers = chromium_processes(driver, "renderer")
    base = {pid: rss(pid) for pid in renderers}
    peak = dict(base)
    running = [True]

    def sample():
        while running[0]:
            for pid in renderers:
                peak[pid] = max(peak[pid], rss(pid))
            time.sleep(0.01)

    sampler = threading.Thread(target=sample)
    sampler.start()
    start = time.perf_counter()
    driver.find_element(By.ID, "textFile").send_keys(str(path))
    wait(driver, "return document.documentElement.dataset.file", timeout=600)
    seconds = time.perf_counter() - start
    running[0] = False
    sampler.join()
    page = max(renderers, key=lambda pid: peak[pid] - base[pid])
    return seconds, base[page], peak[page]


def main():
    served = Served(site)
    work = pathlib.Path(tempfile.mkdtemp())
    driver = start_browser(work / "profile", (1280, 900))
    try:
        cold = ready_ms(driver, served.url)
        driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
        offline = list(served.requested)
        # What the service worker fetches for the offline copy comes with its
        # own address as the referrer.
        first = [r for r in offline if not r[1].endswith("/sw.js") and not r[0].endswith("/sw.js")]
        total, raw, files = sent(first)
        all_total, all_raw, _ = sent(list({site_path(p): (p, "") for p, _ in offline}.values()))
        warm = [ready_ms(driver, served.url) for _ in range(10)]
        print(f"ready after navigation: {cold:.0f} ms first visit, {statistics.median(warm):.0f} ms median of "
              f"10 later ones (max {max(warm):.0f})")
        print(f"first view: {total / 1024:.0f} KB gzipped ({raw / 1024:.0f} KB as sent by a plain server)")
        for path, size, packed in files:
            print(f"    {path}: {size / 1024:.0f} KB, {packed / 1024:.0f} KB gzipped")
        print(f"every file, with the offline copy the service worker then fetches: {all_total / 1024:.0f} KB gzipped "
              f"({all_raw / 1024:.0f} KB plain)")

        text = japanese(MB)
        times = [worker_ms(driver, text) for _ in range(5)]
        print(f"1 MB of Japanese ({len(text)} characters) in the worker: median {statistics.median(times):.0f} ms")
        runs = [convert_megabyte(driver, text) for _ in range(5)]
        print("1 MB typed in: shown after median {:.0f} ms, painted {:.0f} ms; the page's thread was late "
              "by at most {:.0f} ms".format(statistics.median(r["shown"] for r in runs),
                                          statistics.median(r["painted"] for r in runs),
                                          max(r["lag"] for r in runs)))
    finally:
        driver.quit()
    # A browser of its own, so the page's memory is its own.
    driver = start_browser(work / "profile-file", (1280, 900))
    try:
        driver.get(served.url)
        wait(driver, "return document.documentElement.dataset.ready")
        path = big_file(work, 50 * MB)
        size = path.stat().st_size
        seconds, base, peak = convert_file(driver, path)
        print(f"{size / MB:.0f} MB Shift_JIS file converted in {seconds:.1f} s; the page's renderer "
              f"held {base / MB:.0f} MB before, {peak / MB:.0f} MB at most ({peak / size:.1f}x the file, {(peak - base) / size:.2f}x added)")
    finally:
        driver.quit()
        served.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
