// The phrase dictionary: rows in file order, indexed for first-match lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Cp932PrefixIndex.h"
#include "core/dictionary/DictionaryError.h"

namespace sorivant {

// The engine's index over the sources, private to the core (PrefixIndex.h).
class PrefixIndex;

// The dictionary used unless another is chosen.
inline constexpr std::u16string_view DefaultDicName = u"広島弁.dic";

struct DicRow {
    std::u16string SourceText;
    std::u16string DialectText;
};

// A line holding bytes that are not text in the file's encoding. The row
// still loads, with U+FFFD in their place.
struct DamagedLine {
    std::size_t line;          // 1-based
    std::size_t firstBadByte;  // 1-based, counted from the start of the file

    friend bool operator==(const DamagedLine&, const DamagedLine&) = default;
};

// The damaged lines a message names, at most a few, and how many it leaves unnamed.
struct NamedDamagedLines {
    static constexpr std::size_t kMostNamed = 10;
    std::vector<DamagedLine> named;
    std::size_t more = 0;
};
NamedDamagedLines NameDamagedLines(const std::vector<DamagedLine>& lines);

// What a load noticed besides the rows, for whoever reports it.
struct LoadReport {
    std::string file;  // as messages name it
    TextEncoding encoding = TextEncoding::Cp932;
    std::vector<DamagedLine> damaged;
    std::vector<std::size_t> cutLines;  // 1-based lines whose dialect text was cut short
};

// Runs work(arg) once, however many threads ask at the same time, each
// call returning only when it has run. The core has no threads: whoever
// shares a dictionary between threads supplies one (lib/ does).
class OnceGate {
  public:
    virtual ~OnceGate() = default;
    virtual void Run(void (*work)(const void*), const void* arg) const = 0;
};

// The rows a compiled image holds: each row's source and dialect lengths,
// then all their text, row after row.
struct ImageRows {
    std::span<const std::uint32_t> lengths;
    std::u16string_view text;
};

class Dictionary {
  public:
    static constexpr std::size_t kMaxRows = 10000;
    static constexpr std::size_t kMaxDialectLength = 20;
    // The longest line a file may hold, in bytes without its line end; far
    // beyond any phrase, it bounds what a load reads.
    static constexpr std::size_t kMaxLineBytes = 4096;
    // kMaxRows lines of kMaxLineBytes, each with the widest line end (CR LF
    // in UTF-16), after the longest byte order mark.
    static constexpr std::size_t kMaxFileBytes = 3 + kMaxRows * (kMaxLineBytes + 4);

    // Throws DictionaryError, naming report.file, for rows that CheckRowCount
    // or CheckRow refuse.
    explicit Dictionary(std::vector<DicRow> rows, LoadReport report = {});
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // An image's rows are read into the table the first time it is asked
    // for (a conversion of code page 932 bytes never asks).
    const std::vector<DicRow>& DicTable() const {
        if (gate_) gate_->Run(&Dictionary::ReadRows, this);
        return rows_;
    }
    std::size_t DicCount() const { return rowCount_; }

    // Index (0-based) of the first row in file order whose SourceText is a
    // prefix of rest, searched only when rest starts with a double-byte
    // character; nullopt when none is.
    std::optional<std::size_t> FindFirstMatch(std::u16string_view rest) const;

    const PrefixIndex& Index() const { return *index_; }
    // The same index over code page 932 bytes, for a text kept in them.
    const Cp932PrefixIndex& Cp932Index() const { return *cp932Index_; }

    // The next row in file order with the same source as row, or
    // PrefixIndex::kNoRow; the index keeps only the first of them.
    std::uint32_t NextWithSameSource(std::uint32_t row) const { return sameSourceView_[row]; }

    // The longest source, in UTF-16 units.
    std::size_t LongestSource() const { return longestSource_; }
    // Whether a source holds a CR or an LF: a file's lines cannot, rows built
    // in memory can.
    bool SourcesHoldLineEnds() const { return sourcesHoldLineEnds_; }

    const LoadReport& Report() const { return report_; }
    const std::vector<DamagedLine>& UndecodableLines() const { return report_.damaged; }

    // The one limit on the number of rows: throws DictionaryError for line
    // kMaxRows + 1 of file when rows exceeds kMaxRows.
    static void CheckRowCount(std::size_t rows, const std::string& file);
    // The one rule on a row's contents: a row with an empty source and a
    // non-empty dialect text is refused, naming file and line.
    static void CheckRow(const DicRow& row, std::size_t line, const std::string& file);
    // The same rule for a row of these lengths.
    static void CheckRowLengths(std::size_t source, std::size_t dialect, std::size_t line,
                                const std::string& file);

  private:
    friend class CompiledDictionary;
    // A dictionary whose rows and indexes were made before, trusted as they
    // are; they and sameSource may point into image, which it keeps. With
    // gate, the rows are read only when the table is first asked for.
    Dictionary(ImageRows rows, LoadReport report, std::unique_ptr<PrefixIndex> index,
               std::unique_ptr<Cp932PrefixIndex> cp932Index,
               std::span<const std::uint32_t> sameSource, bool sourcesHoldLineEnds,
               std::shared_ptr<const void> image, std::unique_ptr<const OnceGate> gate);
    static void ReadRows(const void* dictionary);

    std::shared_ptr<const void> image_;
    mutable std::vector<DicRow> rows_;  // filled once, through gate_ when there is one
    std::size_t rowCount_ = 0;
    ImageRows imageRows_;
    std::unique_ptr<const OnceGate> gate_;
    LoadReport report_;
    std::unique_ptr<PrefixIndex> index_;
    std::unique_ptr<Cp932PrefixIndex> cp932Index_;
    std::vector<std::uint32_t> sameSource_;
    std::span<const std::uint32_t> sameSourceView_;
    std::size_t longestSource_ = 0;
    bool sourcesHoldLineEnds_ = false;
};

using DictionaryPtr = std::shared_ptr<const Dictionary>;

// The loader, in DictionaryLoader.cpp.

// Parses dictionary file bytes; fileName only names the file in messages.
// The encoding is detected (DetectEncoding): a byte order mark, or valid UTF-8
// that does not read as plausible code page 932, makes it Unicode; anything
// else is code page 932. Undecodable bytes do not fail the load; they are
// listed in the report.
DictionaryPtr ParseDictionary(std::string_view bytes, const std::string& fileName);

}  // namespace sorivant
