// Reads the comma-separated dictionary file into rows, all or nothing.
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/Cp932.h"
#include "core/Dictionary.h"

namespace sorivant {
namespace {

std::string PathText(const std::filesystem::path& p) {
    // u8string gives UTF-8 whatever the platform's native path encoding, as the error text needs;
    // its char8_t units are copied one by one into a plain string.
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// Calls onLine(lineBytes) for each line; CR LF, LF and a lone CR end a line, a
// final line end adds no line, and an empty input has none. Stops when
// onLine returns false.
template <typename F>
void ForEachLine(std::string_view bytes, F onLine) {
    std::size_t start = 0;
    const std::size_t n = bytes.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        if (!onLine(bytes.substr(start, end - start))) return;
        // Steps onto the LF of a CR LF so the pair ends one line. For "a\r\nb", end moves from 1
        // to 2 and the next line starts at 3.
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

}  // namespace

DictionaryPtr ParseDictionary(std::string_view bytes, const std::string& fileName) {
    std::vector<DicRow> rows;
    std::vector<std::size_t> undecodable;
    std::size_t line = 0;
    // Splitting raw bytes is sound because CR and LF lie below 0x40, the lowest trail byte, so
    // neither can be half of a character. A throw from here discards the local rows, so no partial
    // dictionary gets out.
    ForEachLine(bytes, [&](std::string_view raw) {
        ++line;
        if (line > Dictionary::kMaxRows)
            throw DictionaryError(fileName, line,
                                  "辞書は " + std::to_string(Dictionary::kMaxRows) +
                                      " 行までです。それを超える行があります。");
        DecodeProblems problems;
        std::u16string WorkLine = DecodeCp932(raw, &problems);
        // Bad bytes don't stop the load: the row keeps its replacement characters and the line
        // number is recorded.
        if (!problems.empty()) undecodable.push_back(line);
        const std::size_t p = WorkLine.find(u',');
        if (p == std::u16string::npos)
            throw DictionaryError(
                fileName, line,
                WorkLine.empty()
                    ? "空の行です。どの行も「標準語,広島弁」の形で書いてください。"
                    : "カンマ「,」がありません。どの行も「標準語,広島弁」の形で書いてください。");
        // A line holding just "," passes and gives a row with both sides empty, which the
        // Dictionary constructor accepts; an empty source with a dialect text would be refused
        // there without a line number.
        if (p == 0 && WorkLine.size() > 1)
            throw DictionaryError(
                fileName, line,
                "行がカンマ「,」で始まっています。置き換える元の語が空の行は使えません。");
        // The first comma splits the line and later ones stay in the dialect text, which is cut to
        // 20 UTF-16 units. For "ab,", p + 1 equals the length, so substr gives an empty string
        // rather than throwing.
        rows.push_back(
            {WorkLine.substr(0, p), WorkLine.substr(p + 1, Dictionary::kMaxDialectLength)});
        return true;
    });
    return std::make_shared<const Dictionary>(std::move(rows), std::move(undecodable));
}

DictionaryPtr LoadDictionary(const std::filesystem::path& folder, std::u16string_view DicFileName) {
    if (DicFileName.empty()) throw DictionaryError("", 0, "辞書ファイルが選ばれていません。");
    if (DicFileName.find_first_of(u"/\\") != std::u16string_view::npos)
        throw DictionaryError(PathText(std::filesystem::path(DicFileName)), 0,
                              "辞書ファイルの名前にフォルダーは含められません。");
    const std::filesystem::path path = folder / std::filesystem::path(DicFileName);
    const std::string name = PathText(path);
    // With an error code these queries don't throw; a failed exists query returns false and is
    // reported as a file not found.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw DictionaryError(name, 0, "ファイルが見つかりません。");
    if (std::filesystem::is_directory(path, ec))
        throw DictionaryError(name, 0, "ファイルではなくフォルダーです。");
    // Binary mode hands the line ends over untranslated for ForEachLine to interpret.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DictionaryError(name, 0, "ファイルを開けません。");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw DictionaryError(name, 0, "ファイルを読み込めません。");
    return ParseDictionary(bytes, name);
}

}  // namespace sorivant
