// Sorivant as a library: standard Japanese into Hiroshima dialect by a phrase
// dictionary, the same conversion as the sorivant programs, byte for byte.
//
//     sorivant::api::Dictionary dic;                 // 広島弁.dic, found as the tool finds it
//     std::string out = dic.Convert("今日は寒いから");  // "今日は寒いけぇ"
//
// Text is UTF-8 (std::string_view) or UTF-16 (std::u16string_view). A
// Dictionary is immutable once loaded: copies share it, and any number of
// threads may convert with it at once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#if defined(SORIVANT_STATIC)
#define SORIVANT_API
#elif defined(_WIN32)
#ifdef SORIVANT_BUILDING
#define SORIVANT_API __declspec(dllexport)
#else
#define SORIVANT_API __declspec(dllimport)
#endif
#else
#define SORIVANT_API __attribute__((visibility("default")))
#endif

namespace sorivant::api {

// Every failure: the file it is about (may be empty), the 1-based line (0 when
// not about a line) and the reason in plain Japanese; what() holds all three.
class SORIVANT_API Error : public std::runtime_error {
  public:
    enum class Code {
        Other,
        NoName,          // no dictionary named
        BadName,         // a name that cannot be a file name here
        NotFound,        // no search folder holds the name, or no such path
        CannotRead,      // the file could not be opened or read
        BadLine,         // a line is empty, has no comma, or has a dialect text but no source
        TooManyRows,     // more lines than a dictionary may have
        MalformedText,   // the text to convert is not valid UTF-8 or not valid in its encoding
        Stream,          // a stream could not be read or written
        Analyser,        // the conversion that reads words cannot run (no IPAdic in UTF-8)
        UnreadEncoding,  // the bytes are in an encoding not read here (UTF-32, ISO-2022-JP)
    };
    Error(Code code, std::string file, std::size_t line, std::string reason);
    Code code() const noexcept { return code_; }
    const std::string& file() const noexcept { return file_; }
    std::size_t line() const noexcept { return line_; }
    const std::string& reason() const noexcept { return reason_; }

  private:
    Code code_;
    std::string file_;
    std::size_t line_;
    std::string reason_;
};

// One replacement the conversion makes. Texts are UTF-8.
struct Substitution {
    std::size_t position;        // 1-based, in UTF-16 units of the input
    std::size_t line;            // 1-based; CR LF, LF and a lone CR each end a line
    std::size_t column;          // 1-based, in UTF-16 units from the line start
    std::size_t dictionaryLine;  // 1-based line of the row in the dictionary file
    std::string source;
    std::string dialect;
};

// What a dictionary's author needs to know.
struct CheckResult {
    struct DeadRow {
        enum class Why { SingleByteStart, UndecodableStart, ShadowedByEarlier, AfterSingleComma };
        std::size_t line;  // the row that can never win
        Why why;
        std::size_t byLine;  // the earlier row that wins instead; 0 when none does
    };
    struct DamagedLine {
        std::size_t line;
        std::size_t firstBadByte;  // 1-based in the file
    };
    std::string encoding;                   // "Shift_JIS", "UTF-8", "UTF-8 (BOM)", ...
    std::vector<DeadRow> deadRows;          // rows that can never win, in file order
    std::vector<DamagedLine> damagedLines;  // lines holding bytes that are not text
    std::vector<std::size_t> cutLines;      // dialect texts cut at 20 characters
    bool Clean() const { return deadRows.empty() && damagedLines.empty(); }
};

// What a conversion of bytes or a stream did besides converting.
struct BytesReport {
    std::string encoding;  // as EncodingOf names it: read, and written back
    // Characters the encoding cannot hold, written as "?" in Shift_JIS and
    // as U+FFFD (for a lone surrogate) in the Unicode encodings.
    std::size_t replaced = 0;
};

// A dictionary the search folders hold.
struct DictionaryFile {
    std::string name;  // UTF-8 file name, such as "広島弁.dic"
    std::filesystem::path path;
    bool user;  // from the user's own data folder
};

// How a Dictionary converts.
enum class Mode {
    // MeCab reads each line's words first, and a row replaces text only where
    // its change starts and ends between words (or inside an ending), where
    // the word read there is the row's, and where the sentence's register is
    // one of the row's (the last two from the row map beside a shipped
    // dictionary). Otherwise the scan is Exact's.
    ReadsWords,
    // The scan alone: left to right, the first row in file order whose
    // source stands there, wherever its characters fall.
    Exact,
};

// ReadsWords, or Exact in a build without the analyser.
SORIVANT_API Mode DefaultMode();

class SORIVANT_API Dictionary {
  public:
    // The default dictionary, 広島弁.dic, from the search folders. Every way
    // of loading one throws Error (Analyser) when mode is ReadsWords and the
    // analyser cannot start.
    Dictionary();
    // The default dictionary, converting in mode.
    explicit Dictionary(Mode mode);
    // A bare file name ("備後弁.dic") is looked for in the search folders:
    // the user's data folder ($XDG_DATA_HOME/sorivant or
    // ~/.local/share/sorivant), the installed share/sorivant, then the
    // running program's folder. Anything with a folder part is a path.
    // On Windows a char string becomes a path in the ANSI code page: make
    // one from UTF-8 with std::filesystem::path(std::u8string(...)). An empty
    // name is refused (NoName); path() is absolute.
    explicit Dictionary(const std::filesystem::path& nameOrPath, Mode mode = DefaultMode());
    // The contents of a dictionary file; name only names it in errors. Having
    // no row map, it reads words for the boundaries alone.
    static Dictionary FromBytes(std::string_view bytes, const std::string& name,
                                Mode mode = DefaultMode());

    // The same rows, converting in mode.
    Dictionary WithMode(Mode mode) const;
    Mode mode() const;

    std::u16string Convert(std::u16string_view text) const;
    // Throws Error (MalformedText) when text is not valid UTF-8.
    std::string Convert(std::string_view utf8) const;
    // Whole files or streams in constant memory: the encoding is detected as
    // the tool detects it (a byte order mark, UTF-8, else Shift_JIS) and the
    // output is written in it. Throws Error (MalformedText, Stream; Stream
    // too for a stream that has already failed).
    void Convert(std::istream& in, std::ostream& out) const;
    // The bytes of a file in any of those encodings, converted, in the same one.
    std::string ConvertBytes(std::string_view bytes) const;
    // The same, saying in report which encoding was read and how many
    // characters it could not hold (the command line's note).
    std::string ConvertBytes(std::string_view bytes, BytesReport& report) const;
    void Convert(std::istream& in, std::ostream& out, BytesReport& report) const;

    // The substitutions Convert makes, in text order.
    std::vector<Substitution> Explain(std::u16string_view text) const;
    std::vector<Substitution> Explain(std::string_view utf8) const;

    CheckResult Check() const;

    // Every member throws Error (Other) on a Dictionary that was moved from.
    std::size_t size() const;
    // The file it was loaded from, absolute; empty for FromBytes.
    const std::filesystem::path& path() const;

  private:
    struct Loaded;
    explicit Dictionary(std::shared_ptr<const Loaded> loaded);
    // Loads through the search folders, path() made absolute.
    void Load(const std::filesystem::path& nameOrPath, Mode mode);
    // What it was loaded with; throws Error on a Dictionary moved from.
    const Loaded& Use() const;
    std::shared_ptr<const Loaded> loaded_;
};

// Every *.dic in the search folders, one per name as the search finds them:
// the shipped ones first, then the user's, each by name.
SORIVANT_API std::vector<DictionaryFile> Dictionaries();

// The encoding bytes are in, by the rule every sorivant program uses:
// "Shift_JIS", "UTF-8", "UTF-8 (BOM)", "UTF-16LE (BOM)" or "UTF-16BE (BOM)".
// Throws Error (UnreadEncoding) for UTF-32 and ISO-2022-JP, which none reads.
SORIVANT_API std::string EncodingOf(std::string_view bytes);

// The library's version, "1.0.0".
SORIVANT_API const char* Version();

}  // namespace sorivant::api
