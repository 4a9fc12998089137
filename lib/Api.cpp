// The public Dictionary over the core's: loading through the search folders,
// conversion of text, bytes and streams, explanation and checking.
#include <istream>
#include <ostream>

#include "core/codecs/Utf8.h"
#include "core/dictionary/Dictionary.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/DeadRows.h"
#include "core/engine/Substitutions.h"
#include "core/reasons/EncodingWords.h"
#include "lib/ApiError.h"
#include "lib/Conversion.h"
#include "lib/DictionaryFiles.h"
#include "lib/SearchFolders.h"
#include "lib/StdByteStreams.h"
#include "lib/StreamPump.h"
#include "sorivant/sorivant.h"

namespace sorivant::api {

// What Dictionary objects share once loading is over. They hold it through a shared_ptr to const,
// so a change of mode builds a new Loaded and leaves this one to its other holders.
struct Dictionary::Loaded {
    // Members are set up in the order they are declared, so dic must stay declared before
    // conversion, and conversion before step. MakeConversion is given the member dic because the
    // parameter d has been moved from by then.
    Loaded(DictionaryPtr d, std::filesystem::path p, Mode m, const RowMap& rows)
        : dic(std::move(d)),
          path(std::move(p)),
          mode(m),
          conversion(MakeConversion(dic, rows, m)),
          step(conversion) {}
    static lib::ConversionPtr MakeConversion(const DictionaryPtr& dic, const RowMap& rows, Mode m) {
        try {
            return std::make_shared<const lib::Conversion>(
                dic, rows,
                m == Mode::Exact ? lib::ConversionMode::Exact : lib::ConversionMode::ReadsWords);
        } catch (const lib::AnalyserUnavailable& e) {
            // No file or line goes with it: the analyser failed, not a dictionary row.
            throw Error(Error::Code::Analyser, "", 0, e.what());
        }
    }
    DictionaryPtr dic;
    // Empty for a dictionary made from bytes; WithMode tests for that before it looks for a row
    // map beside the file.
    std::filesystem::path path;
    Mode mode;
    lib::ConversionPtr conversion;
    // Shared by the threads converting with it; each borrows a filter.
    mutable lib::ConversionStep step;

    // The plain scan takes the stream's own way, over code page 932 bytes where it can.
    StreamResult ConvertStream(ByteSource& in, ByteSink& out) const {
        // A non-null step means the text has to pass through it; null leaves the plain scan below.
        if (TextStep* reading = step.ForStreams())
            return lib::TransformStream(*dic, *reading, in, out, std::nullopt);
        return lib::ConvertStream(*dic, in, out, std::nullopt);
    }
};

namespace {

std::string Utf8(std::u16string_view text) { return EncodeUtf8(text); }

std::shared_ptr<const sorivant::Dictionary> LoadFrom(const std::filesystem::path& path) {
    try {
        return LoadDictionaryFile(path);
    } catch (const DictionaryError& e) {
        throw lib::FromDictionaryError(e);
    }
}

std::u16string FromUtf8(std::string_view utf8) {
    std::size_t bad = 0;
    auto text = DecodeUtf8(utf8, &bad);
    // bad counts from 0 and MalformedText from 1: for "a" followed by a byte FF, bad is 1 and the
    // error says byte 2.
    if (!text) throw lib::MalformedText(bad + 1, TextEncoding::Utf8);
    return std::move(*text);
}

void ThrowUnlessOk(const StreamResult& r) {
    switch (r.status) {
        case StreamResult::Status::Ok:
            return;
        case StreamResult::Status::Undecodable:
            // Undecodable covers two cases: an encoding that is recognised but not read, when
            // unread is filled, and otherwise a bad byte. r.badByte is passed on as it stands,
            // without the + 1 that FromUtf8 needs.
            if (!r.unread.empty())
                throw Error(Error::Code::UnreadEncoding, "", 0,
                            UnreadEncodingWords(r.unread) + "。");
            throw lib::MalformedText(r.badByte, r.encoding);
        case StreamResult::Status::ReadFailed:
            throw Error(Error::Code::Stream, "", 0, "入力を読み込めません。");
        case StreamResult::Status::WriteFailed:
            throw Error(Error::Code::Stream, "", 0, "出力に書き込めません。");
    }
}

// Throws for a failed stream; else fills report.
void Report(const StreamResult& r, BytesReport& report) {
    // Comes first, so a failed stream leaves the caller's report as it was.
    ThrowUnlessOk(r);
    report.encoding = EncodingName(r.encoding);
    report.replaced = r.unmappable;
}

CheckResult::DeadRow::Why PublicWhy(DeadRow::Why why) {
    switch (why) {
        case DeadRow::Why::SingleByteStart:
            return CheckResult::DeadRow::Why::SingleByteStart;
        case DeadRow::Why::UndecodableStart:
            return CheckResult::DeadRow::Why::UndecodableStart;
        case DeadRow::Why::ShadowedByEarlier:
            return CheckResult::DeadRow::Why::ShadowedByEarlier;
        case DeadRow::Why::AfterSingleComma:
            break;
    }
    return CheckResult::DeadRow::Why::AfterSingleComma;
}

// The file a name or path means, and the same made absolute, so that path()
// names the same file from any folder and in any process (a pickled
// Dictionary). Errors name it as it was given.
struct Located {
    std::filesystem::path given, absolute;
};
Located Locate(const std::filesystem::path& nameOrPath) {
    Located out;
    try {
        out.given = lib::ResolveDictionary(nameOrPath);
    } catch (const DictionaryError& e) {
        throw lib::FromDictionaryError(e);
    }
    std::error_code ec;
    // Only the text of the path is tidied: from /w, "d/../a.dic" becomes /w/a.dic. If absolute
    // fails, the path stays as given.
    out.absolute = std::filesystem::absolute(out.given, ec).lexically_normal();
    if (ec) out.absolute = out.given;
    return out;
}

}  // namespace

Mode DefaultMode() { return lib::CanReadWords() ? Mode::ReadsWords : Mode::Exact; }

// Reads through file.given, so errors show the name as the caller wrote it, and keeps
// file.absolute for path(). loaded_ is assigned last, after the steps that can throw.
void Dictionary::Load(const std::filesystem::path& nameOrPath, Mode mode) {
    const Located file = Locate(nameOrPath);
    DictionaryPtr dic = LoadFrom(file.given);
    // Exact reads no words, so it gets an empty map and nothing beside the file is looked for.
    // DicCount is taken here, before dic is moved into Loaded.
    const RowMap rows =
        mode == Mode::Exact ? RowMap({}) : RowMapBeside(file.given, dic->DicCount());
    loaded_ = std::make_shared<const Loaded>(std::move(dic), file.absolute, mode, rows);
}

Dictionary::Dictionary() : Dictionary(DefaultMode()) {}

// The empty path asks ResolveDictionary for the default dictionary.
Dictionary::Dictionary(Mode mode) { Load({}, mode); }

Dictionary::Dictionary(const std::filesystem::path& nameOrPath, Mode mode) {
    // As on the command line, an empty name names nothing: Dictionary() is the default.
    if (nameOrPath.empty())
        throw lib::FromDictionaryError(DictionaryError(DictionaryError::Why::NoName, ""));
    Load(nameOrPath, mode);
}

// The other methods reach loaded_ through here. Moving from a Dictionary leaves its shared_ptr
// null, and this turns later use into an Error instead of a null dereference.
const Dictionary::Loaded& Dictionary::Use() const {
    if (!loaded_)
        throw Error(Error::Code::Other, "", 0,
                    "この Dictionary は中身をほかへ移したあとなので使えません。");
    return *loaded_;
}

Dictionary::Dictionary(std::shared_ptr<const Loaded> loaded) : loaded_(std::move(loaded)) {}

// With no file there is nothing beside it to read, so the path and the row map are empty whatever
// the mode.
Dictionary Dictionary::FromBytes(std::string_view bytes, const std::string& name, Mode mode) {
    DictionaryPtr dic;
    try {
        dic = ParseDictionary(bytes, name);
    } catch (const DictionaryError& e) {
        throw lib::FromDictionaryError(e);
    }
    return Dictionary(
        std::make_shared<const Loaded>(std::move(dic), std::filesystem::path(), mode, RowMap({})));
}

// The same mode gives a copy of this object. Otherwise the parsed dictionary is shared and only
// the conversion, with its row map, is built anew, which can throw an Analyser error.
Dictionary Dictionary::WithMode(Mode mode) const {
    if (mode == Use().mode) return *this;
    const RowMap rows = mode == Mode::Exact || Use().path.empty()
                            ? RowMap({})
                            : RowMapBeside(Use().path, Use().dic->DicCount());
    return Dictionary(std::make_shared<const Loaded>(Use().dic, Use().path, mode, rows));
}

Mode Dictionary::mode() const { return Use().mode; }

std::u16string Dictionary::Convert(std::u16string_view text) const {
    std::u16string out;
    // Room for a quarter more than the input, 500 units for 400, to spare regrowth; a longer
    // result still grows.
    out.reserve(text.size() + text.size() / 4);
    Use().step.Step(text, text.size(), out);
    return out;
}

std::string Dictionary::Convert(std::string_view utf8) const {
    // The decoded string is a temporary that lives to the end of the full expression, so the view
    // stays valid throughout Convert.
    return Utf8(Convert(std::u16string_view(FromUtf8(utf8))));
}

void Dictionary::Convert(std::istream& in, std::ostream& out) const {
    BytesReport ignored;
    Convert(in, out, ignored);
}

void Dictionary::Convert(std::istream& in, std::ostream& out, BytesReport& report) const {
    // A stream that failed before (a file that did not open) holds nothing to convert.
    if (!in) throw Error(Error::Code::Stream, "", 0, "入力のストリームが読めない状態です。");
    if (!out) throw Error(Error::Code::Stream, "", 0, "出力のストリームが書けない状態です。");
    lib::IstreamSource source(in);
    lib::OstreamSink sink(out);
    Report(Use().ConvertStream(source, sink), report);
}

std::string Dictionary::ConvertBytes(std::string_view bytes) const {
    BytesReport ignored;
    return ConvertBytes(bytes, ignored);
}

std::string Dictionary::ConvertBytes(std::string_view bytes, BytesReport& report) const {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    StringSource source(bytes);
    StringSink sink(out);
    // Throws for a failed conversion, so a partly filled out is not returned.
    Report(Use().ConvertStream(source, sink), report);
    return out;
}

std::vector<Substitution> Dictionary::Explain(std::u16string_view text) const {
    const sorivant::Dictionary& dic = *Use().dic;
    // A new filter for this call, not one from step's pool; null in Exact mode.
    const std::unique_ptr<CandidateFilter> filter = Use().conversion->NewFilter();
    std::vector<Substitution> out;
    for (const sorivant::Substitution& s : FindSubstitutions(dic, text, filter.get())) {
        const DicRow& row = dic.DicTable()[s.dictionaryLine - 1];
        out.push_back({s.position, s.line, s.column, s.dictionaryLine, Utf8(row.SourceText),
                       Utf8(row.DialectText)});
    }
    return out;
}

std::vector<Substitution> Dictionary::Explain(std::string_view utf8) const {
    return Explain(std::u16string_view(FromUtf8(utf8)));
}

CheckResult Dictionary::Check() const {
    // Dead rows are worked out afresh on each call; damaged and cut lines come from the report
    // kept since loading, so the file is not read again.
    const sorivant::Dictionary& dic = *Use().dic;
    const LoadReport& report = dic.Report();
    CheckResult result;
    result.encoding = std::string(EncodingName(report.encoding));
    for (const DeadRow& d : FindDeadRows(dic))
        result.deadRows.push_back({d.line, PublicWhy(d.why), d.byLine});
    for (const DamagedLine& d : report.damaged)
        result.damagedLines.push_back({d.line, d.firstBadByte});
    result.cutLines = report.cutLines;
    return result;
}

std::size_t Dictionary::size() const { return Use().dic->DicCount(); }

const std::filesystem::path& Dictionary::path() const { return Use().path; }

std::vector<DictionaryFile> Dictionaries() {
    std::vector<DictionaryFile> out;
    for (const DictionaryEntry& e : ListDictionaries(lib::SearchFolders()))
        out.push_back({Utf8(e.name), e.path, e.user});
    return out;
}

std::string EncodingOf(std::string_view bytes) {
    // Asked first, so bytes in an encoding that is recognised but not read throw instead of
    // getting an answer from DetectEncoding.
    if (const auto unread = FindUnreadEncoding(bytes))
        throw Error(Error::Code::UnreadEncoding, "", 0, UnreadEncodingWords(unread->name) + "。");
    return EncodingName(DetectEncoding(bytes));
}

const char* Version() { return SORIVANT_VERSION; }

}  // namespace sorivant::api
