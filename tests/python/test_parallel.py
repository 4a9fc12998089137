"""One Dictionary shared by threads, and sent to other processes."""

import concurrent.futures
import multiprocessing

import sorivant
from conftest import golden


def _text():
    return "\n".join(source for source, _ in golden("hiroshima.tsv")) * 20


def test_threads_sharing_one_dictionary_get_the_same_results():
    d = sorivant.default_dictionary()
    text = _text()
    expected = d.convert(text)
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        results = list(pool.map(lambda _: d.convert(text), range(32)))
    assert results == [expected] * 32


def _convert_in_worker(dic, text):
    return dic.convert(text)


def test_a_process_pool_receives_the_dictionary_by_path():
    d = sorivant.Dictionary("備後弁.dic")
    text = _text()
    context = multiprocessing.get_context("spawn")
    with concurrent.futures.ProcessPoolExecutor(2, mp_context=context) as pool:
        results = list(pool.map(_convert_in_worker, [d] * 4, [text] * 4))
    assert results == [d.convert(text)] * 4
