"""The sorivant module against the shipped dictionaries and the command line."""

import os
import pickle
import subprocess
import sys

import pytest

import sorivant
from conftest import SOURCE_DIR, golden


@pytest.mark.parametrize("dic,table", [("広島弁.dic", "hiroshima.tsv"), ("備後弁.dic", "bingo.tsv")])
def test_golden_sentences(dic, table):
    # The golden sentences are those of the plain scan.
    d = sorivant.Dictionary(dic, exact=True)
    assert d.exact
    cases = golden(table)
    assert cases
    for source, expected in cases:
        assert d.convert(source) == expected, source


def test_module_convert_uses_the_default_dictionary():
    assert sorivant.convert("今日は寒いから") == "今日は寒いけぇ"
    assert sorivant.default_dictionary().path.name == "広島弁.dic"
    assert len(sorivant.default_dictionary()) > 100


@pytest.mark.parametrize(
    "text",
    [
        "",
        "abc ｱｲｳ 123",  # nothing double-byte: unchanged
        "寒いから😀寒いから",  # beyond the 16-bit range
        "é寒いから",  # one byte a character in Python, widened
        "\r\n寒いから\r寒いから\n",
    ],
)
def test_every_kind_of_str_converts_as_utf16(text):
    d = sorivant.default_dictionary()
    expected = d.convert_bytes(("\ufeff" + text).encode("utf-8")).decode("utf-8")[1:]
    assert d.convert(text) == expected


def test_lone_surrogates_pass_through():
    assert sorivant.convert("\ud800寒いから\udfff") == "\ud800寒いけぇ\udfff"


@pytest.mark.parametrize(
    "name,encode",
    [
        ("Shift_JIS", lambda s: s.encode("cp932")),
        ("UTF-8", lambda s: s.encode("utf-8")),
        ("UTF-8 with BOM", lambda s: b"\xef\xbb\xbf" + s.encode("utf-8")),
        ("UTF-16LE with BOM", lambda s: s.encode("utf-16")),
    ],
)
def test_results_equal_the_command_lines_byte_for_byte(name, encode, tmp_path, convert_tool):
    text = "".join(source + "\r\n" for source, _ in golden("hiroshima.tsv"))
    data = encode(text)
    (tmp_path / "in.txt").write_bytes(data)
    tool = subprocess.run([convert_tool, str(tmp_path / "in.txt")], capture_output=True, check=True)
    d = sorivant.Dictionary()
    assert d.convert_bytes(data) == tool.stdout, name
    assert d.convert_bytes(data) != data
    if name == "UTF-8":
        assert d.convert(text).encode("utf-8") == tool.stdout


def test_a_file_in_the_users_folder_shadows_the_shipped_one(user_folder):
    (user_folder / "広島弁.dic").write_bytes("寒い,さぶい\r\n".encode("cp932"))
    (user_folder / "mine.dic").write_bytes("とても,ぶち\r\n".encode("cp932"))
    assert sorivant.Dictionary().convert("寒いから") == "さぶいから"
    assert sorivant.Dictionary("mine.dic").convert("とても") == "ぶち"
    listed = [(d.name, d.user) for d in sorivant.dictionaries()]
    assert listed == [("備後弁.dic", False), ("mine.dic", True), ("広島弁.dic", True)]
    assert all(d.path.is_file() for d in sorivant.dictionaries())


def test_a_path_is_used_as_given(tmp_path):
    (tmp_path / "x.dic").write_text("寒い,さぶい\n", encoding="utf-8")
    d = sorivant.Dictionary(tmp_path / "x.dic")
    assert d.convert("寒い") == "さぶい"
    assert len(d) == 1
    assert sorivant.Dictionary(str(tmp_path / "x.dic")).path == tmp_path / "x.dic"


@pytest.mark.parametrize(
    "content,line,code",
    [
        ("寒い,さぶい\r\n\r\nとても,ぶち\r\n", 2, "bad_line"),  # an empty line
        ("寒い,さぶい\r\nとても\r\n", 2, "bad_line"),  # no comma
        (",さぶい\r\n", 1, "bad_line"),  # a dialect text without a source
        ("あ,い\r\n" * 10001, 10001, "too_many_rows"),
    ],
)
def test_a_bad_dictionary_raises_with_file_line_and_reason(content, line, code, tmp_path):
    path = tmp_path / "bad.dic"
    path.write_bytes(content.encode("cp932"))
    with pytest.raises(sorivant.Error) as raised:
        sorivant.Dictionary(path)
    e = raised.value
    assert e.file == str(path)
    assert e.line == line
    assert e.code == code
    assert e.reason
    assert str(path) in str(e)


def test_a_missing_dictionary_names_what_was_searched(own_home):
    with pytest.raises(sorivant.Error) as raised:
        sorivant.Dictionary("none.dic")
    assert raised.value.file == "none.dic"
    assert raised.value.line == 0
    assert raised.value.code == "not_found"
    assert str(own_home) in raised.value.reason
    with pytest.raises(sorivant.Error):
        sorivant.Dictionary("/no/such/folder/x.dic")
    error = pickle.loads(pickle.dumps(raised.value))
    assert (error.file, error.line, error.reason) == (raised.value.file, 0, raised.value.reason)


def test_undecodable_bytes_raise_with_their_offset():
    with pytest.raises(sorivant.Error) as raised:
        sorivant.default_dictionary().convert_bytes("寒い".encode("utf-8") + b"\xff")
    assert raised.value.code == "malformed_text"
    assert "7 バイト目" in raised.value.reason


def test_explain_gives_named_tuples(tmp_path):
    (tmp_path / "t.dic").write_text("とても,ぶち\n寒い,さぶい\n", encoding="utf-8")
    found = sorivant.Dictionary(tmp_path / "t.dic").explain("ab\nとても寒い")
    assert found == [
        sorivant.Substitution(position=4, line=2, column=1, dictionary_line=1, source="とても", dialect="ぶち"),
        sorivant.Substitution(position=7, line=2, column=4, dictionary_line=2, source="寒い", dialect="さぶい"),
    ]
    assert found[1].dialect == "さぶい"


def test_check_reports_what_an_author_needs(tmp_path):
    path = tmp_path / "c.dic"
    path.write_bytes(
        "寒い,さぶい\r\n寒いね,さぶいのう\r\nabc,x\r\n".encode("cp932")
        + b"\x82\xa0\xff,x\r\n"
        + ("長い," + "一二三四五六七八九十" * 2 + "一\r\n").encode("cp932")
    )
    result = sorivant.Dictionary(path).check()
    assert result.encoding == "Shift_JIS"
    assert result.dead_rows == [
        sorivant.DeadRow(line=2, why="shadowed_by_earlier", by_line=1),
        sorivant.DeadRow(line=3, why="single_byte_start", by_line=0),
    ]
    assert result.damaged_lines == [sorivant.DamagedLine(line=4, first_bad_byte=path.read_bytes().index(b"\xff") + 1)]
    assert result.cut_lines == [5]
    assert not result.clean
    assert sorivant.default_dictionary().check().clean


def test_by_default_the_conversion_reads_words():
    d = sorivant.Dictionary()
    assert not d.exact
    # A polite question keeps 本当に; the plain scan says ほんまに wherever it stands.
    assert d.convert("本当に削除しますか？") == "本当に削除しますか？"
    assert sorivant.Dictionary(exact=True).convert("本当に削除しますか？") == "ほんまに削除しますか？"
    assert sorivant.convert("本当に削除しますか？") == "本当に削除しますか？"
    copy = pickle.loads(pickle.dumps(sorivant.Dictionary("備後弁.dic", exact=True)))
    assert copy.exact and copy.path.name == "備後弁.dic"


def test_a_relative_path_pickles_as_the_same_file(tmp_path, monkeypatch, user_folder):
    # A file of the same name in the search folders must not stand in for it.
    (user_folder / "x.dic").write_text("寒い,さむー\n", encoding="utf-8")
    (tmp_path / "x.dic").write_text("寒い,さぶい\n", encoding="utf-8")
    monkeypatch.chdir(tmp_path)
    d = sorivant.Dictionary("./x.dic")
    assert d.path == tmp_path / "x.dic"
    monkeypatch.chdir(user_folder)
    copy = pickle.loads(pickle.dumps(d))
    assert copy.path == tmp_path / "x.dic"
    assert copy.convert("寒い") == "さぶい"


def test_an_empty_name_is_refused_as_on_the_command_line():
    with pytest.raises(sorivant.Error) as raised:
        sorivant.Dictionary("")
    assert raised.value.code == "no_name"


def test_a_fifo_as_dictionary_is_refused_at_once(tmp_path):
    fifo = tmp_path / "fifo.dic"
    os.mkfifo(fifo)
    with pytest.raises(sorivant.Error) as raised:
        sorivant.Dictionary(fifo)
    assert "普通のファイルではありません" in str(raised.value)


def test_daemon_threads_inside_a_conversion_let_the_interpreter_exit(tmp_path):
    script = tmp_path / "exit.py"
    script.write_text(
        "import threading, time, sorivant\n"
        "d = sorivant.Dictionary()\n"
        "data = ('今日は寒いから、早う帰ろう。\\r\\n' * 20000).encode('cp932')\n"
        "def work():\n"
        "    while True:\n"
        "        d.convert_bytes(data)\n"
        "for _ in range(6):\n"
        "    threading.Thread(target=work, daemon=True).start()\n"
        "time.sleep(0.05)\n",
        encoding="utf-8",
    )
    for _ in range(6):
        run = subprocess.run([sys.executable, str(script)], capture_output=True, timeout=60)
        assert run.returncode == 0, run.stderr.decode(errors="replace")


def _detection_cases():
    """The table every front end is tested on (tests/support/detection-cases.tsv)."""
    cases = []
    for line in (SOURCE_DIR / "tests" / "support" / "detection-cases.tsv").read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        name, expected, *pieces = line.split("\t")
        data = b""
        for piece in (pieces[0].split() if pieces else []):
            hexed, _, times = piece.partition("*")
            data += bytes.fromhex(hexed) * int(times or 1)
        cases.append(pytest.param(data, expected, id=name))
    return cases


@pytest.mark.parametrize("data,expected", _detection_cases())
def test_detects_as_the_table_says(data, expected):
    if expected.startswith("refused "):
        for use in (sorivant.encoding_of, sorivant.default_dictionary().convert_bytes):
            with pytest.raises(sorivant.Error) as raised:
                use(data)
            assert raised.value.code == "unread_encoding"
            assert expected[len("refused "):] in raised.value.reason
    else:
        assert sorivant.encoding_of(data) == expected


def test_replaced_characters_are_warned_about():
    lone_surrogate = b"\xff\xfe" + "\ud800A".encode("utf-16-le", "surrogatepass")
    with pytest.warns(sorivant.ReplacedCharactersWarning) as caught:
        out = sorivant.default_dictionary().convert_bytes(lone_surrogate)
    assert out == b"\xff\xfe\xfd\xff" + b"A\x00"
    assert caught[0].message.count == 1
    assert "U+FFFD" in str(caught[0].message)


def test_pickles_by_path():
    d = sorivant.Dictionary("備後弁.dic")
    copy = pickle.loads(pickle.dumps(d))
    assert type(copy) is sorivant.Dictionary
    assert copy.path == d.path
    assert copy.convert("寒いから") == d.convert("寒いから")
    assert b"sorivant" in pickle.dumps(d) and len(pickle.dumps(d)) < 1000
