#!/usr/bin/env python3
"""The page in headless Chromium, driven through chromium-driver.

Its output is compared with sorivant-convert's bytes for every golden row and
for uploaded files; a dictionary that breaks the format must get the command
line's account; any console error fails the test that caused it.
Needs SORIVANT_SOURCE_DIR, SORIVANT_SITE, SORIVANT_SINGLE_PAGE,
SORIVANT_WEB_OUTPUT and SORIVANT_CONVERT (the command line built by the dev
preset).
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SOURCE = pathlib.Path(os.environ["SORIVANT_SOURCE_DIR"])
SITE = pathlib.Path(os.environ["SORIVANT_SITE"])
OUTPUT = pathlib.Path(os.environ["SORIVANT_WEB_OUTPUT"])
CONVERT = os.environ.get("SORIVANT_CONVERT", str(SOURCE / "build/dev/bin/sorivant-convert"))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chromium import Served, start_browser  # noqa: E402

SHIPPED = {"hiroshima": ("広島弁.dic", "hiroshima.tsv"), "bingo": ("備後弁.dic", "bingo.tsv")}
DESKTOP = (1280, 900)
PHONE = (390, 844)


def exact_flag():
    shown = subprocess.run([CONVERT, "--help"], capture_output=True, text=True).stdout
    return ["--exact"] if "--exact" in shown else []


def command_line(args, stdin=b"", cwd=None):
    return subprocess.run([CONVERT, *exact_flag(), *args], input=stdin, capture_output=True, cwd=cwd)


def cli_convert(data, dic, forced=()):
    run = command_line(["-d", str(SOURCE / "data" / dic), *forced], data)
    if run.returncode != 0:
        raise AssertionError(f"sorivant-convert failed ({run.returncode}): {run.stderr.decode()}")
    return run.stdout


def golden_inputs(tsv):
    rows = []
    for line in (SOURCE / "tests/golden" / tsv).read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            rows.append(line.split("\t", 1)[0])
    return rows


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.access(CONVERT, os.X_OK):
            raise RuntimeError(
                f"{CONVERT} is needed to compare with: build the dev preset first (scripts/test does)")
        OUTPUT.mkdir(parents=True, exist_ok=True)
        cls.work = pathlib.Path(tempfile.mkdtemp(dir=OUTPUT))
        cls.downloads = cls.work / "downloads"
        cls.downloads.mkdir()
        cls.served = Served(SITE)
        cls.driver = start_browser(cls.work / "profile", DESKTOP, cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.served.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.set_size(*DESKTOP)
        self.open_page()

    def tearDown(self):
        self.assert_no_console_errors()

    # ---- helpers

    def console_errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def assert_no_console_errors(self):
        errors = self.console_errors()
        if errors:
            raise AssertionError("console errors: " + "; ".join(e["message"] for e in errors))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition, timeout=30, message=""):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(lambda d: condition(), message)

    def set_size(self, width, height, scale=1):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": width < 600})

    def open_page(self, url=None):
        self.driver.get(url or self.served.url)
        self.wait(lambda: self.js("return document.documentElement.dataset.ready") == "1",
                  message="the page never became ready")

    def choose(self, key):
        Select(self.driver.find_element(By.ID, "dialect")).select_by_value(key)
        name = SHIPPED[key][0]
        self.wait(lambda: self.driver.find_element(By.ID, "dictionaryName").text == name)

    def converted_id(self):
        return int(self.js("return document.documentElement.dataset.converted || '0'"))

    def put_text(self, text):
        before = self.converted_id()
        self.js("const s = document.getElementById('source'); s.value = arguments[0];"
                "s.dispatchEvent(new Event('input'));", text)
        self.wait(lambda: self.converted_id() > before, message="no conversion came back")
        return self.output()

    def output(self):
        return self.js("return document.getElementById('result').textContent")

    def press(self, key):
        webdriver.ActionChains(self.driver).send_keys(key).perform()

    def upload(self, input_id, path):
        self.driver.find_element(By.ID, input_id).send_keys(str(path))

    def open_file(self, path):
        before = int(self.js("return document.documentElement.dataset.file || '0'"))
        self.upload("textFile", path)
        self.wait(lambda: int(self.js("return document.documentElement.dataset.file || '0'")) > before,
                  message=f"{path.name} was never converted")

    def download(self, name):
        target = self.downloads / name
        if target.exists():
            target.unlink()
        self.driver.find_element(By.ID, "download").click()
        self.wait(lambda: target.exists() and not (self.downloads / (name + ".crdownload")).exists(),
                  message=f"{name} was never downloaded")
        time.sleep(0.1)
        return target.read_bytes()

    def alert(self):
        box = self.driver.find_element(By.ID, "alert")
        return box.get_attribute("textContent") if box.is_displayed() else ""

    # ---- the tests

    def test_a_console_error_fails_the_test(self):
        self.js("console.error('planted by the test')")
        with self.assertRaises(AssertionError) as caught:
            self.assert_no_console_errors()
        self.assertIn("planted by the test", str(caught.exception))

    def test_the_page_runs_no_script_of_its_own_text(self):
        # The policy refuses inline scripts, so markup that got into the page
        # could not run.
        self.js("const s = document.createElement('script'); s.textContent = 'window.planted = 1';"
                "document.head.append(s);")
        self.assertIsNone(self.js("return window.planted"))
        self.assertTrue(any("Content Security Policy" in e["message"] for e in self.console_errors()))

    def test_every_golden_row_converts_as_the_command_line_does(self):
        for key, (dic, tsv) in SHIPPED.items():
            with self.subTest(dialect=key):
                self.choose(key)
                inputs = golden_inputs(tsv)
                got = self.put_text("\n".join(inputs) + "\n").split("\n")
                want = cli_convert(("\n".join(inputs) + "\n").encode("utf-8"), dic).decode("utf-8").split("\n")
                self.assertEqual(len(got), len(want))
                for i, (g, w) in enumerate(zip(got, want)):
                    self.assertEqual(g, w, f"{tsv} row {i + 1}: {inputs[i] if i < len(inputs) else ''}")
                self.assertIn(f"置き換え {len(self.driver.find_elements(By.CSS_SELECTOR, '#result mark'))} か所",
                              self.driver.find_element(By.ID, "status").text)

    def test_typing_converts_as_the_user_types(self):
        box = self.driver.find_element(By.ID, "source")
        box.send_keys("明日は晴れるから")
        self.wait(lambda: self.output() == cli_convert("明日は晴れるから".encode(), "広島弁.dic").decode())
        box.send_keys("、洗濯をしよう。")
        want = cli_convert("明日は晴れるから、洗濯をしよう。".encode(), "広島弁.dic").decode()
        self.wait(lambda: self.output() == want, message="the last keystrokes were not converted")

    def test_uploaded_files_download_as_the_command_line_writes_them(self):
        inputs = golden_inputs("hiroshima.tsv")
        sjis = self.work / "標準語-sjis.txt"
        # Code page 932's duplicate codes as a file may hold them: NEC's ≒
        # (0x8790) and the NEC-selected IBM 纊 (0xED40) must come back as they were.
        sjis.write_bytes("\r\n".join(inputs).encode("cp932") + b"\r\n\x87\x90\xed\x40\r\n")
        utf16 = self.work / "標準語-utf16.txt"
        utf16.write_bytes(b"\xff\xfe" + "\n".join(golden_inputs("bingo.tsv")).encode("utf-16-le"))
        utf16be = self.work / "標準語-utf16be.txt"
        utf16be.write_bytes(b"\xfe\xff" + "\r\n".join(inputs[:50]).encode("utf-16-be") + b"\r\n")
        for path, key, encoding in [(sjis, "hiroshima", "Shift_JIS"), (utf16, "bingo", "UTF-16LE (BOM)"),
                                    (utf16be, "hiroshima", "UTF-16BE (BOM)")]:
            with self.subTest(file=path.name):
                self.choose(key)
                self.open_file(path)
                link = self.driver.find_element(By.ID, "download")
                self.assertEqual(link.get_attribute("data-encoding"), encoding)
                got = self.download(path.name)
                want = cli_convert(path.read_bytes(), SHIPPED[key][0])
                self.assertEqual(got, want)
                self.assertNotEqual(got, path.read_bytes())
                # The file's text shows in the boxes too.
                self.assertTrue(self.js("return document.getElementById('source').value.length") > 0)
        # Another dialect converts the file last opened again.
        before = int(self.js("return document.documentElement.dataset.file"))
        self.choose("bingo")
        self.wait(lambda: int(self.js("return document.documentElement.dataset.file")) > before)
        self.assertEqual(self.download(utf16be.name), cli_convert(utf16be.read_bytes(), "備後弁.dic"))

    def test_a_file_of_many_blocks_downloads_as_the_command_line_writes_it(self):
        block = ("\r\n".join(golden_inputs("hiroshima.tsv")) + "\r\n").encode("cp932")
        path = self.work / "長い.txt"
        path.write_bytes(block * (10 * 2**20 // len(block) + 1) + "明日は晴れるから".encode("cp932"))
        self.open_file(path)
        got = self.download(path.name)
        self.assertEqual(got, cli_convert(path.read_bytes(), "広島弁.dic"))

    def test_an_undecodable_file_is_converted_up_to_its_bad_byte(self):
        path = self.work / "壊れた.txt"
        path.write_bytes("明日は晴れるから\r\n".encode("cp932") + b"\xff\xfe\xfd")
        self.open_file(path)
        got = self.download(path.name)
        run = command_line(["-d", str(SOURCE / "data/広島弁.dic")], path.read_bytes())
        self.assertEqual(run.returncode, 3)
        self.assertEqual(got, run.stdout)
        self.assertIn("19 バイト目は Shift_JIS (コードページ 932) の文字ではありません", self.alert())

    def test_a_broken_dictionary_gets_the_command_lines_account(self):
        many = "".join(f"語{i},言{i}\r\n" for i in range(1, 10002))
        cases = [("カンマなし.dic", "明日,あした\r\n晴れる\r\n".encode("cp932"), "noComma", 2),
                 ("空行.dic", "明日,あした\r\n\r\n晴れる,晴れる\r\n".encode("cp932"), "emptyLine", 2),
                 ("多すぎ.dic", many.encode("cp932"), "tooManyRows", 10001)]
        before = self.put_text("明日は晴れるから")
        for name, data, reason, line in cases:
            with self.subTest(dictionary=name):
                path = self.work / name
                path.write_bytes(data)
                run = command_line(["-d", f"./{name}"], b"", cwd=self.work)
                self.assertEqual(run.returncode, 1)
                account = run.stderr.decode().removeprefix("sorivant-convert: ").strip()
                account = account.replace(f"「./{name}」", f"「{name}」")
                self.upload("dicFile", path)
                self.wait(lambda: self.alert() != "", message=f"no account for {name}")
                box = self.driver.find_element(By.ID, "alert")
                self.assertEqual(self.alert().split("\n", 1)[1], account)
                self.assertEqual(box.get_attribute("data-reason"), reason)
                self.assertEqual(box.get_attribute("data-line"), str(line))
                self.assertEqual(box.get_attribute("role"), "alert")
                # The dictionary in force stays.
                self.assertEqual(self.put_text("明日は晴れるから"), before)
                self.js("document.getElementById('alert').hidden = true")

    def test_a_users_dictionary_converts_as_the_command_line_with_it(self):
        path = self.work / "自分の辞書.dic"
        long_dialect = "とってもとってもとってもとっても晴れとるんじゃ"
        # Line 3 holds a byte that is not Shift_JIS: it still loads, and is named.
        path.write_bytes(f"晴れる,{long_dialect}\r\n明日,あした\r\n".encode("cp932") + b"\x81\x20,x\r\n")
        self.upload("dicFile", path)
        self.wait(lambda: self.driver.find_element(By.ID, "dictionaryName").text == path.name)
        self.assertEqual(Select(self.driver.find_element(By.ID, "dialect")).first_selected_option.get_attribute("value"),
                         "user")
        text = "明日は晴れるから"
        got = self.put_text(text)
        run = command_line(["-d", f"./{path.name}"], text.encode(), cwd=self.work)
        self.assertEqual(got, run.stdout.decode())
        self.assertIn(long_dialect[:20], got)
        self.assertNotIn(long_dialect, got)
        note = self.driver.find_element(By.ID, "dictionaryNote").text
        self.assertIn("20 文字で切った行: 1", note)
        self.assertIn("3 行目 (", note)
        self.assertIn("Shift_JIS (コードページ 932) として読めんバイト", note)
        empty = self.work / "空.dic"
        empty.write_bytes(b"")
        self.upload("dicFile", empty)
        self.wait(lambda: self.driver.find_element(By.ID, "dictionaryName").text == empty.name)
        self.assertIn("行がない", self.driver.find_element(By.ID, "dictionaryNote").text)
        self.assertEqual(self.put_text(text), text)

    def test_a_mark_explains_itself_as_explain_does_by_keyboard(self):
        text = "今日は雨が降っている。\n明日は晴れるから、洗濯をしよう。"
        self.put_text(text)
        explained = command_line(["--explain", "-d", str(SOURCE / "data/広島弁.dic")], text.encode())
        lines = explained.stdout.decode().splitlines()[:-1]
        self.assertEqual(len(lines), len(self.driver.find_elements(By.CSS_SELECTOR, "#result mark")))
        # From the text box to the result by keyboard alone.
        self.driver.find_element(By.ID, "source").click()
        active = lambda: self.js("return document.activeElement.id")  # noqa: E731
        for _ in range(4):
            if active() == "result":
                break
            self.press(Keys.TAB)
        self.assertEqual(active(), "result")
        self.assertNotEqual(self.js("return getComputedStyle(document.activeElement).outlineStyle"), "none")
        tip = self.driver.find_element(By.ID, "tip")
        for i, line in enumerate(lines):
            self.press(Keys.ARROW_RIGHT)
            self.assertTrue(tip.is_displayed())
            self.assertEqual(tip.text.replace("\n", " "), line, f"substitution {i + 1}")
            self.assertEqual(self.js("return document.activeElement.getAttribute('aria-describedby')"), "tip")
        self.press(Keys.ESCAPE)
        self.assertFalse(tip.is_displayed())
        # Hovering shows the same.
        webdriver.ActionChains(self.driver).move_to_element(
            self.driver.find_elements(By.CSS_SELECTOR, "#result mark")[0]).perform()
        self.assertEqual(tip.text.replace("\n", " "), lines[0])

    def test_every_control_has_a_label_and_a_visible_focus(self):
        self.assertEqual(self.js("return document.documentElement.lang"), "ja")
        unlabelled = self.js("""
            return [...document.querySelectorAll('input, select, textarea, button')]
              .filter(e => !(e.labels && e.labels.length) && !e.getAttribute('aria-label') && !e.textContent.trim())
              .map(e => e.id);""")
        self.assertEqual(unlabelled, [])
        self.driver.find_element(By.TAG_NAME, "h1").click()
        seen = []
        for _ in range(12):
            self.press(Keys.TAB)
            seen.append(self.js("""
                const e = document.activeElement;
                const shown = e.classList.contains('visually-hidden') ? e.closest('.field').querySelector('label') : e;
                return [e.id, getComputedStyle(shown).outlineStyle];"""))
        ids = [s[0] for s in seen]
        for wanted in ["dialect", "dicFile", "textFile", "source", "copy", "result"]:
            self.assertIn(wanted, ids)
        for element_id, outline in seen:
            if element_id:
                self.assertNotEqual(outline, "none", f"{element_id} shows no focus")

    def test_narrow_screens_and_200_percent_zoom_need_no_sideways_scrolling(self):
        self.put_text("明日は晴れるから、洗濯をしよう。" * 20)
        # 200 % zoom of a 1280 and of a 640 pixel wide window.
        for width, height in [PHONE, (640, 450), (320, 568)]:
            with self.subTest(width=width):
                self.set_size(width, height)
                self.assertLessEqual(self.js("return document.documentElement.scrollWidth"), width)

    def test_copy_puts_the_conversion_on_the_clipboard(self):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.served.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        want = self.put_text("明日は晴れるから")
        self.driver.find_element(By.ID, "copy").click()
        self.wait(lambda: "コピーしました" in self.driver.find_element(By.ID, "status").text)
        self.assertEqual(self.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0])"), want)

    def test_works_offline_once_loaded(self):
        own = Served(SITE)
        try:
            self.open_page(own.url)
            self.driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
            self.open_page(own.url)
            self.assertTrue(self.js("return !!navigator.serviceWorker.controller"))
        finally:
            own.stop()
        self.open_page(own.url)
        self.choose("bingo")
        text = "だから、行かないと言っただろう。"
        self.assertEqual(self.put_text(text), cli_convert(text.encode(), "備後弁.dic").decode())
        # The server is gone: the reloads above and the failed fetches of a
        # cache miss would have logged; nothing may have.

    def test_the_single_file_page_works_from_file_urls(self):
        page = pathlib.Path(os.environ["SORIVANT_SINGLE_PAGE"])
        self.open_page(page.as_uri())
        for key, (dic, _) in SHIPPED.items():
            with self.subTest(dialect=key):
                self.choose(key)
                text = "明日は晴れるから、洗濯をしよう。だから、行かないと言っただろう。"
                self.assertEqual(self.put_text(text), cli_convert(text.encode(), dic).decode())
        self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)

    def test_screenshots_at_desktop_and_phone_width(self):
        shots = OUTPUT / "screenshots"
        shots.mkdir(parents=True, exist_ok=True)
        text = "今日は雨が降っている。\n明日は晴れるから、洗濯をしよう。\nそんなことを言ってはいけないよ。"
        for name, (width, height) in [("desktop", DESKTOP), ("phone", PHONE)]:
            with self.subTest(size=name):
                self.set_size(width, height, 2 if name == "phone" else 1)
                self.open_page()
                self.put_text(text)
                mark = self.driver.find_elements(By.CSS_SELECTOR, "#result mark")[1]
                self.js("arguments[0].scrollIntoView({block: 'center'})", mark)
                mark.click()
                self.assertTrue(self.driver.find_element(By.ID, "tip").is_displayed())
                path = shots / f"{name}.png"
                self.assertTrue(self.driver.save_screenshot(str(path)))
                self.assertGreater(path.stat().st_size, 10000)


if __name__ == "__main__":
    unittest.main(verbosity=2)
