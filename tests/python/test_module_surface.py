"""The stubs describe what the module has, and everything public says what it does."""

import ast
import doctest
import pathlib

import sorivant


def _stub():
    return ast.parse((pathlib.Path(sorivant.__file__).parent / "__init__.pyi").read_text(encoding="utf-8"))


def test_stub_names_are_the_public_names():
    names = set()
    for node in _stub().body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        elif isinstance(node, ast.ImportFrom) and node.module == "_types":
            names.update(alias.asname for alias in node.names)
    assert names == set(sorivant.__all__)


def test_stub_methods_exist_on_the_classes():
    for node in _stub().body:
        if isinstance(node, ast.ClassDef):
            cls = getattr(sorivant, node.name)
            for item in node.body:
                if isinstance(item, (ast.FunctionDef, ast.AnnAssign)):
                    name = item.name if isinstance(item, ast.FunctionDef) else item.target.id
                    assert hasattr(cls, name) or name in getattr(cls, "__annotations__", {}), f"{node.name}.{name}"


def test_everything_public_has_a_docstring():
    for name in sorivant.__all__:
        if name == "__version__":
            continue
        thing = getattr(sorivant, name)
        assert thing.__doc__, name
    for method in ("convert", "convert_bytes", "explain", "check", "__len__"):
        assert getattr(sorivant.Dictionary, method).__doc__, method
    assert "interpreter lock" in sorivant.Dictionary.__doc__


def test_the_package_docstring_example_holds():
    assert doctest.testmod(sorivant).failed == 0
