// The phrase dictionary: rows in file order, indexed for first-match lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/PrefixIndex.h"

namespace sorivant {

// The dictionary used unless another is chosen.
inline constexpr std::u16string_view DefaultDicName = u"広島弁.dic";

struct DicRow {
    std::u16string SourceText;
    std::u16string DialectText;
};

// A load failure: which file, which line (0 when not about a line), and why,
// in plain Japanese so that the windows can show what() as it stands (UTF-8).
class DictionaryError : public std::runtime_error {
  public:
    DictionaryError(std::string file, std::size_t line, std::string reason);
    const std::string& file() const { return file_; }
    std::size_t line() const { return line_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    std::size_t line_;
    std::string reason_;
};

class Dictionary {
  public:
    static constexpr std::size_t kMaxRows = 10000;
    static constexpr std::size_t kMaxDialectLength = 20;

    explicit Dictionary(std::vector<DicRow> rows, std::vector<std::size_t> undecodableLines = {});
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    const std::vector<DicRow>& DicTable() const { return rows_; }
    std::size_t DicCount() const { return rows_.size(); }

    // Index (0-based) of the first row in file order whose SourceText is a
    // prefix of rest, searched only when rest starts with a double-byte
    // character; nullopt when none is.
    std::optional<std::size_t> FindFirstMatch(std::u16string_view rest) const;

    const PrefixIndex& Index() const { return *index_; }

    // 1-based lines that held bytes which are not code page 932 text.
    const std::vector<std::size_t>& UndecodableLines() const { return undecodableLines_; }

  private:
    std::vector<DicRow> rows_;
    std::vector<std::size_t> undecodableLines_;
    std::unique_ptr<PrefixIndex> index_;
};

using DictionaryPtr = std::shared_ptr<const Dictionary>;

// Parses dictionary file bytes; fileName only names the file in errors.
DictionaryPtr ParseDictionary(std::string_view bytes, const std::string& fileName);

// Reads folder / DicFileName. Throws DictionaryError; never returns null.
DictionaryPtr LoadDictionary(const std::filesystem::path& folder, std::u16string_view DicFileName);

}  // namespace sorivant
