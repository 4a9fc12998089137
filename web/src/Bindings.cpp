// The module's face to JavaScript. Nothing thrown crosses it: a failure comes
// back as an object with a reason code, a line and the account in Japanese.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "core/reasons/DamagedLineWords.h"
#include "core/reasons/EncodingWords.h"
#include "core/reasons/SystemReason.h"
#include "web/src/WebDictionary.h"
#include "web/src/WebFileConverter.h"

namespace sorivant::web {
namespace {

using emscripten::val;

// What a conversion throws comes back as {failure: reason code, message},
// which the JavaScript API throws as an Error; a C++ exception would reach
// JavaScript as a bare number, and a JavaScript one thrown from here would
// leave the module's stack unwound.
std::string OutOfMemoryWords() { return SystemReason(ENOMEM) + "。"; }

val FailureOf(const std::exception_ptr& thrown) {
    std::string reason = "internal", message = "思いもよらんエラーが起きました。";
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        reason = "outOfMemory";
        message = OutOfMemoryWords();
    } catch (const std::exception& e) {
        message += " (" + std::string(e.what()) + ")";
    } catch (...) {
    }
    val failure = val::object();
    failure.set("failure", reason);
    failure.set("message", message);
    return failure;
}

template <class F>
val Guarded(F&& f) {
    try {
        return f();
    } catch (...) {
        return FailureOf(std::current_exception());
    }
}

const char* ReasonCode(DictionaryError::Why why) {
    using Why = DictionaryError::Why;
    switch (why) {
        case Why::Described: return "described";
        case Why::NoName: return "noName";
        case Why::NameNotText: return "nameNotText";
        case Why::NameHasFolder: return "nameHasFolder";
        case Why::NotFound: return "notFound";
        case Why::CannotOpen: return "cannotOpen";
        case Why::CannotRead: return "cannotRead";
        case Why::TooLarge: return "tooLarge";
        case Why::LineTooLong: return "lineTooLong";
        case Why::EmptyLine: return "emptyLine";
        case Why::NoComma: return "noComma";
        case Why::EmptySource: return "emptySource";
        case Why::TooManyRows: return "tooManyRows";
    }
    return "described";
}

val DictionaryFailure(const char* reason, const std::string& file, std::size_t line,
                      const std::string& message) {
    val error = val::object();
    error.set("reason", reason);
    error.set("file", file);
    error.set("line", line);
    error.set("message", message);
    val result = val::object();
    result.set("error", error);
    return result;
}

val Bytes(std::string_view bytes) {
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char*>(bytes.data())));
}

val Numbers(const std::vector<std::size_t>& numbers) {
    val list = val::array();
    for (std::size_t n : numbers) list.call<void>("push", n);
    return list;
}

val LoadDictionary(const std::string& bytes, const std::string& name) {
    try {
        // As a file on disk, one too large for any dictionary is refused unread.
        if (bytes.size() > Dictionary::kMaxFileBytes)
            throw DictionaryError(DictionaryError::Why::TooLarge, name);
        auto dic = std::make_shared<WebDictionary>(ParseDictionary(bytes, name));
        val result = val::object();
        result.set("dictionary", dic);
        return result;
    } catch (const DictionaryError& e) {
        return DictionaryFailure(ReasonCode(e.why()), e.file(), e.line(), e.what());
    } catch (...) {
        const val failure = FailureOf(std::current_exception());
        return DictionaryFailure(
            failure["failure"].as<std::string>().c_str(), name, 0,
            DictionaryFailureAccount(name, 0, failure["message"].as<std::string>()));
    }
}

std::string EncodingOf(const WebDictionary& d) {
    return EncodingName(d.Dic().Report().encoding);
}

val CutLines(const WebDictionary& d) { return Numbers(d.Dic().Report().cutLines); }

val DamagedLines(const WebDictionary& d) {
    val list = val::array();
    for (const DamagedLine& line : d.Dic().UndecodableLines()) {
        val item = val::object();
        item.set("line", line.line);
        item.set("firstBadByte", line.firstBadByte);
        list.call<void>("push", item);
    }
    return list;
}

// "2 行目 (12 バイト目)、5 行目 (40 バイト目)", as the window lists them.
std::string DamagedLineWords(const WebDictionary& d) {
    return DamagedLineList(d.Dic().UndecodableLines(), "、");
}

std::string EncodingWordsOf(const WebDictionary& d) {
    return EncodingWords(d.Dic().Report().encoding);
}

std::size_t Rows(const WebDictionary& d) { return d.Dic().DicCount(); }
std::u16string SourceOf(const WebDictionary& d, std::size_t row) {
    return row < d.Dic().DicCount() ? d.Dic().DicTable()[row].SourceText : std::u16string();
}
std::u16string DialectOf(const WebDictionary& d, std::size_t row) {
    return row < d.Dic().DicCount() ? d.Dic().DicTable()[row].DialectText : std::u16string();
}

// A text for JavaScript as a copy of its UTF-16 units, made on the JavaScript
// side: no allocation in the module's memory after the work is done, and
// every unit as it is (a decoder would drop a leading U+FEFF and replace lone
// surrogates).
val Units(const std::u16string& text) {
    return val::global("Uint16Array")
        .new_(emscripten::typed_memory_view(text.size(),
                                            reinterpret_cast<const std::uint16_t*>(text.data())));
}

val Convert(const WebDictionary& d, const std::u16string& text) {
    return Guarded([&] { return Units(d.Convert(text)); });
}

// Seven numbers a substitution, flat, so a long text's marks cross over as one
// array: inStart, inEnd, outStart, outEnd, line, column, dictionary line.
val Mark(const WebDictionary& d, const std::u16string& text) {
    static_assert(sizeof(MarkedSubstitution) == 7 * sizeof(std::uint32_t));
    return Guarded([&] {
        const std::vector<MarkedSubstitution> marks = d.Mark(text);
        return val::global("Uint32Array")
            .new_(emscripten::typed_memory_view(
                marks.size() * 7, reinterpret_cast<const std::uint32_t*>(marks.data())));
    });
}

std::optional<TextEncoding> ForcedEncoding(const std::string& name) {
    if (name == "Shift_JIS") return TextEncoding::Cp932;
    if (name == "UTF-8") return TextEncoding::Utf8;
    return std::nullopt;
}

std::shared_ptr<WebFileConverter> OpenFileConverter(const WebDictionary& d,
                                                    const std::string& forced) {
    return std::make_shared<WebFileConverter>(d.Ptr(), ForcedEncoding(forced));
}

val Feed(WebFileConverter& c, const std::string& bytes) {
    return Guarded([&] {
        std::string out;
        c.Feed(bytes, out);
        return Bytes(out);
    });
}

val Finish(WebFileConverter& c) {
    return Guarded([&] {
        std::string out;
        c.Finish(out);
        return Bytes(out);
    });
}

val Result(const WebFileConverter& c) {
    const StreamResult& r = c.Result();
    val result = val::object();
    result.set("status", r.status == StreamResult::Status::Undecodable ? "undecodable" : "ok");
    result.set("badByte", r.badByte);
    result.set("encoding", EncodingName(r.encoding));
    result.set("encodingWords", EncodingWords(r.encoding));
    result.set("unmappable", r.unmappable);
    if (r.status == StreamResult::Status::Undecodable)
        result.set("undecodableWords", UndecodableByteWords(r.badByte, r.encoding));
    return result;
}

// A file's text for showing, decoded as a conversion would read it.
val DecodeFile(const std::string& bytes) {
    return Guarded([&] {
        const TextEncoding encoding = DetectEncoding(bytes);
        DecodeProblems problems;
        val result = val::object();
        result.set("text", Units(DecodeText(bytes, encoding, &problems)));
        result.set("encoding", EncodingName(encoding));
        result.set("badByte", problems.empty() ? 0 : problems.offsets.front() + 1);
        return result;
    });
}

// Whether the module can take an argument of n bytes: JavaScript copies each
// argument into the module's memory unchecked, and the binding copies it again
// before any code here runs, so the API asks first.
bool CanHold(std::size_t n) {
    // volatile, or the compiler may drop the pair and assume success
    void* volatile p = std::malloc(n);
    const bool held = p != nullptr;
    std::free(p);
    return held;
}

}  // namespace

EMSCRIPTEN_BINDINGS(sorivant) {
    using namespace emscripten;
    class_<WebDictionary>("Dictionary")
        .smart_ptr<std::shared_ptr<WebDictionary>>("DictionaryPtr")
        .function("convert", &Convert)
        .function("mark", &Mark)
        .function("setRowMap", &WebDictionary::SetRowMap)
        .function("originOf", &WebDictionary::OriginOf)
        .function("sourceOf", &SourceOf)
        .function("dialectOf", &DialectOf)
        .function("rows", &Rows)
        .function("encoding", &EncodingOf)
        .function("cutLines", &CutLines)
        .function("damagedLines", &DamagedLines)
        .function("damagedLineWords", &DamagedLineWords)
        .function("encodingWords", &EncodingWordsOf)
        .function("openFileConverter", &OpenFileConverter);
    class_<WebFileConverter>("FileConverter")
        .smart_ptr<std::shared_ptr<WebFileConverter>>("FileConverterPtr")
        .function("feed", &Feed)
        .function("finish", &Finish)
        .function("result", &Result);
    function("loadDictionary", &LoadDictionary);
    constant("maxDictionaryBytes", Dictionary::kMaxFileBytes);
    function("decodeFile", &DecodeFile);
    function("canHold", &CanHold);
    function("outOfMemoryWords", &OutOfMemoryWords);
}

}  // namespace sorivant::web
