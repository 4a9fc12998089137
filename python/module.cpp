// sorivant._sorivant: the library's Dictionary for Python. The package
// (sorivant/__init__.py) re-exports it with the plain Python pieces.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "sorivant/sorivant.h"

namespace py = pybind11;
using sorivant::api::Dictionary;

namespace {

// A str's text as UTF-16 units without a copy where Python keeps it so (two
// bytes a character, the common case for Japanese); otherwise widened or
// encoded into holder. Lone surrogates pass through as the units they are.
std::u16string_view Utf16Of(const py::str& text, std::u16string& holder) {
    // The pointer is borrowed from text. The view returned points into either text or holder, so
    // both must stay alive and unchanged for as long as it is used.
    PyObject* s = text.ptr();
    const Py_ssize_t n = PyUnicode_GET_LENGTH(s);
    switch (PyUnicode_KIND(s)) {
        case PyUnicode_2BYTE_KIND:
            return {reinterpret_cast<const char16_t*>(PyUnicode_2BYTE_DATA(s)),
                    static_cast<std::size_t>(n)};
        case PyUnicode_1BYTE_KIND: {
            const Py_UCS1* data = PyUnicode_1BYTE_DATA(s);
            // One-byte strings hold code points up to U+00FF, whose UTF-16 unit is the same
            // number, so each byte simply becomes one unit.
            holder.assign(data, data + n);
            return holder;
        }
        default: {
            // Here some character lies beyond U+FFFF and needs two units: 𠮷 is one Python
            // character but becomes a surrogate pair, four bytes. Naming the byte order in the
            // codec keeps a byte order mark from being put in front. The call returns a new
            // reference, which units takes over, or null with a Python error set.
            const py::bytes units = py::reinterpret_steal<py::bytes>(
                PyUnicode_AsEncodedString(s, "utf-16-le", "surrogatepass"));
            if (!units) throw py::error_already_set();
            const std::string_view bytes = units;
            // Two bytes make one unit, so four bytes give a holder of two. The bytes are then
            // copied as they lie, which fits the memory order of a little-endian machine.
            holder.resize(bytes.size() / 2);
            std::memcpy(holder.data(), bytes.data(), bytes.size());
            return holder;
        }
    }
}

// Runs work with the interpreter lock released. The lock is taken back by a
// plain call, never by a destructor: at interpreter exit the runtime ends a
// daemon thread that takes it back by unwinding its stack, and an unwind
// leaving a destructor would end the whole process (std::terminate).
template <class Work>
void Unlocked(Work&& work) {
    // Whatever work throws is carried past the point where the lock is taken back, since turning
    // it into a Python exception touches Python objects. While work runs it must not use any
    // Python object itself.
    std::exception_ptr failure;
    PyThreadState* const state = PyEval_SaveThread();
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached whether work returned or threw, as the catch above lets nothing through. It must
    // come before the rethrow, or the caller would go on without the lock.
    PyEval_RestoreThread(state);
    if (failure) std::rethrow_exception(failure);
}

// A dictionary read without the interpreter lock, as a file may be slow to
// read; none: the default. An empty name is refused, as an empty -d is.
Dictionary Load(const std::optional<std::filesystem::path>& nameOrPath, sorivant::api::Mode mode) {
    // Empty at first, so that the dictionary can be built inside the unlocked part and still be
    // returned from outside it. If building throws, Unlocked rethrows and the dereference below is
    // not reached.
    std::optional<Dictionary> dic;
    Unlocked([&] {
        if (nameOrPath)
            dic.emplace(*nameOrPath, mode);
        else
            dic.emplace(mode);
    });
    return std::move(*dic);
}

py::str StrOf(const std::u16string& text) {
    // A fixed byte order (-1, little-endian) makes the decoder keep a leading U+FEFF as a
    // character of the text. With 0 it would be taken for a byte order mark and dropped. The
    // length passed is in bytes, twice the number of units.
    int littleEndian = -1;
    PyObject* s = PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(text.data()),
                                        static_cast<Py_ssize_t>(text.size() * 2), "surrogatepass",
                                        &littleEndian);
    if (s == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

// Looks the Python class up at each call, so sorivant._types is imported when first needed and not
// while this module loads. It needs the interpreter lock, so call it outside Unlocked.
py::object Types(const char* name) { return py::module_::import("sorivant._types").attr(name); }

// These strings are what Python code receives in a DeadRow, so changing one changes the package's
// interface. The last case breaks to the return at the end, so every path returns a string, and
// with no default a compiler can warn when a new reason is not handled.
const char* WhyName(sorivant::api::CheckResult::DeadRow::Why why) {
    using Why = sorivant::api::CheckResult::DeadRow::Why;
    switch (why) {
        case Why::SingleByteStart:
            return "single_byte_start";
        case Why::UndecodableStart:
            return "undecodable_start";
        case Why::ShadowedByEarlier:
            return "shadowed_by_earlier";
        case Why::AfterSingleComma:
            break;
    }
    return "after_single_comma";
}

// Built like WhyName: no default, and the last case leaves through the final return. The string
// becomes the code of the Python exception.
const char* CodeName(sorivant::api::Error::Code code) {
    using Code = sorivant::api::Error::Code;
    switch (code) {
        case Code::Other:
            return "other";
        case Code::NoName:
            return "no_name";
        case Code::BadName:
            return "bad_name";
        case Code::NotFound:
            return "not_found";
        case Code::CannotRead:
            return "cannot_read";
        case Code::BadLine:
            return "bad_line";
        case Code::TooManyRows:
            return "too_many_rows";
        case Code::MalformedText:
            return "malformed_text";
        case Code::Stream:
            return "stream";
        case Code::Analyser:
            return "analyser";
        case Code::UnreadEncoding:
            break;
    }
    return "unread_encoding";
}

}  // namespace

// The name given here must match that of the built extension, as Python looks for an init function
// named after it. The body runs on import and registers everything below.
PYBIND11_MODULE(_sorivant, m) {
    m.doc() =
        "Standard Japanese into Hiroshima dialect: the compiled half of the sorivant package.";

    // Only the library's own Error is caught. Any other exception leaves the function again, and
    // pybind11 offers it to the next translator.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const sorivant::api::Error& e) {
            // The exception is made by calling the Python class, so its constructor must take
            // these five arguments in this order.
            const py::object error =
                Types("Error")(e.what(), e.file(), e.line(), e.reason(), CodeName(e.code()));
            // The type is read from the instance itself, so the two agree. Python takes its own
            // references, and error may go out of scope afterwards.
            PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
        }
    });

    py::class_<Dictionary>(m, "Dictionary", R"(A phrase dictionary, loaded once and immutable.

Dictionary() is the default, 広島弁.dic. A bare file name such as "備後弁.dic"
is looked for in the user's data folder ($XDG_DATA_HOME/sorivant or
~/.local/share/sorivant), then in the installed data folder, then beside the
module; anything with a folder part is a path. Errors raise sorivant.Error,
which carries the file, the line and the reason.

One Dictionary may be shared by any number of threads: the conversion runs
without the interpreter lock. It pickles by its path, for process pools and
Dask workers.)")
        .def(py::init([](const std::optional<std::filesystem::path>& nameOrPath, bool exact) {
                 // Without exact the library chooses the mode. The exact property and __reduce__
                 // read it back from the dictionary and do not remember this argument.
                 const auto mode =
                     exact ? sorivant::api::Mode::Exact : sorivant::api::DefaultMode();
                 return Load(nameOrPath, mode);
             }),
             py::arg("name_or_path") = py::none(), py::arg("exact") = false,
             "A dictionary by bare file name (searched) or by path; the default, 広島弁.dic,\n"
             "without one. The conversion reads words (MeCab) unless exact is true: then it\n"
             "is the plain scan, the first matching row in file order wherever it stands.")
        .def_property_readonly(
            "exact", [](const Dictionary& dic) { return dic.mode() == sorivant::api::Mode::Exact; },
            "Whether the conversion is the plain scan, without reading words.")
        .def(
            "convert",
            [](const Dictionary& dic, const py::str& text) {
                // Both strings outlive the unlocked call, which reads units and fills out. The
                // Python string is made only after it, with the lock held again.
                std::u16string holder, out;
                const std::u16string_view units = Utf16Of(text, holder);
                Unlocked([&] { out = dic.Convert(units); });
                return StrOf(out);
            },
            py::arg("text"), "The text converted into dialect.")
        .def(
            "convert_bytes",
            [](const Dictionary& dic, const py::bytes& data) {
                // A view of the Python object's own buffer, not a copy. Bytes objects do not
                // change, and data is held for the whole call, so it can be read without the lock.
                const std::string_view bytes = data;
                std::string out;
                sorivant::api::BytesReport report;
                Unlocked([&] { out = dic.ConvertBytes(bytes, report); });
                // Done after the conversion, with the lock back. Where the user's filters turn
                // warnings into errors, this call throws and the converted bytes are not returned.
                if (report.replaced > 0)
                    py::module_::import("warnings")
                        .attr("warn")(
                            Types("ReplacedCharactersWarning")(report.encoding, report.replaced),
                            py::arg("stacklevel") = 2);
                return py::bytes(out);
            },
            py::arg("data"),
            "The bytes of a text file converted, in the encoding they came in: a byte order\n"
            "mark decides, else UTF-8, else Shift_JIS, as sorivant-convert decides.\n"
            "Characters that encoding cannot hold are replaced with a\n"
            "ReplacedCharactersWarning, as sorivant-convert warns; UTF-32 and ISO-2022-JP\n"
            "raise Error (code unread_encoding).")
        .def(
            "explain",
            [](const Dictionary& dic, const py::str& text) {
                std::u16string holder;
                const std::u16string_view units = Utf16Of(text, holder);
                std::vector<sorivant::api::Substitution> found;
                Unlocked([&] { found = dic.Explain(units); });
                // Looked up once for all substitutions. From here on Python objects are made, so
                // the lock must be held.
                const py::object make = Types("Substitution");
                py::list out;
                for (const auto& s : found)
                    out.append(
                        make(s.position, s.line, s.column, s.dictionaryLine, s.source, s.dialect));
                return out;
            },
            py::arg("text"),
            "Every substitution the conversion makes, in text order, as Substitution named\n"
            "tuples: position (1-based, in UTF-16 units), line, column, dictionary_line,\n"
            "source, dialect.")
        .def(
            "check",
            [](const Dictionary& dic) {
                const auto r = dic.Check();
                // Both classes are fetched before the loops, so a long list of rows costs no
                // repeated lookups.
                const py::object dead = Types("DeadRow"), damaged = Types("DamagedLine");
                py::list deadRows, damagedLines;
                for (const auto& d : r.deadRows)
                    deadRows.append(dead(d.line, WhyName(d.why), d.byLine));
                for (const auto& d : r.damagedLines)
                    damagedLines.append(damaged(d.line, d.firstBadByte));
                return Types("CheckResult")(r.encoding, deadRows, damagedLines, r.cutLines);
            },
            "What the dictionary's author needs to know, as a CheckResult: the encoding it\n"
            "was read in, rows that can never win, lines with undecodable bytes, dialect\n"
            "texts cut at 20 characters.")
        .def("__len__", &Dictionary::size, "The number of rows.")
        .def_property_readonly(
            "path", [](const Dictionary& dic) { return dic.path(); },
            "The file it was loaded from.")
        .def("__repr__",
             [](const Dictionary& dic) {
                 // The path becomes a Python path object, then a str, then its repr, which adds
                 // the quotes and escapes: sorivant.Dictionary('/d/a.dic'), with no PosixPath(...)
                 // inside.
                 return "sorivant.Dictionary(" +
                        py::repr(py::str(py::cast(dic.path()))).cast<std::string>() + ")";
             })
        .def("__reduce__", [](const py::object& self) {
            const Dictionary& dic = self.cast<const Dictionary&>();
            // Unpickling calls the class with these arguments, so their order must follow that of
            // the constructor: a plain-scan dictionary gives (path, True). The rows are not
            // stored: the file is read again and must be found at that path there. Taking the type
            // from self keeps a Python subclass.
            return py::make_tuple(
                py::type::of(self),
                py::make_tuple(dic.path(), dic.mode() == sorivant::api::Mode::Exact));
        });

    m.def(
        "dictionaries",
        [] {
            const py::object make = Types("DictionaryFile");
            py::list out;
            for (const auto& d : sorivant::api::Dictionaries())
                out.append(make(d.name, d.path, d.user));
            return out;
        },
        "Every *.dic the search folders hold, one per name as the search finds it, as\n"
        "DictionaryFile named tuples (name, path, user): the shipped ones first, then the\n"
        "user's own.");
    m.def(
        "encoding_of",
        [](const py::bytes& data) {
            const std::string_view bytes = data;
            return sorivant::api::EncodingOf(bytes);
        },
        py::arg("data"),
        "The encoding data is in, by the rule every sorivant program uses: \"Shift_JIS\",\n"
        "\"UTF-8\", \"UTF-8 (BOM)\", \"UTF-16LE (BOM)\" or \"UTF-16BE (BOM)\". UTF-32 and\n"
        "ISO-2022-JP, which none reads, raise Error (code unread_encoding).");
    m.attr("__version__") = sorivant::api::Version();
}
