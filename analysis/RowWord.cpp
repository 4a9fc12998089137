/*
 * Turns the row map cells of one row into a RowWord, or gives nullopt once a cell is refused. Item
 * cuts one entry out of a comma-separated cell and trims it, and ParseRowWord reads both the part
 * of speech and the registers through it. The line-end cell is split at its first comma instead,
 * and its halves keep their spaces.
 */
#include "analysis/RowWord.h"

#include <algorithm>

#include "core/codecs/Utf8.h"

namespace sorivant::analysis {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The comma-separated item of list at index, trimmed; empty past the end.
std::string_view Item(std::string_view list, std::size_t index) {
    for (; index > 0; --index) {
        const std::size_t comma = list.find(',');
        if (comma == std::string_view::npos) return {};
        // Index 1 of "名詞,サ変接続" drops 名詞 and its comma here, leaving サ変接続.
        list.remove_prefix(comma + 1);
    }
    return Trim(list.substr(0, list.find(',')));
}

}  // namespace

std::optional<RowWord> ParseRowWord(std::string_view lemma, std::string_view pos,
                                    std::string_view registers, std::string_view lineEnd) {
    RowWord word;
    auto decoded = DecodeUtf8(Trim(lemma));
    if (!decoded) return std::nullopt;
    word.lemma = std::move(*decoded);
    word.pos1 = Item(pos, 0);
    word.pos2 = Item(pos, 1);
    // One item more than commas: an empty cell yields one empty item, which sets no bit and leaves
    // registers at 0, while "casual,written" yields two and 1 | 4 = 5.
    const std::size_t names =
        static_cast<std::size_t>(std::count(registers.begin(), registers.end(), ',') + 1);
    for (std::size_t i = 0; i < names; ++i) {
        const std::string_view name = Item(registers, i);
        if (name == "casual")
            word.registers |= kCasual;
        else if (name == "polite")
            word.registers |= kPolite;
        else if (name == "written")
            word.registers |= kWritten;
        else if (!name.empty())
            return std::nullopt;
    }
    if (!lineEnd.empty()) {
        const std::size_t comma = lineEnd.find(',');
        auto source = DecodeUtf8(lineEnd.substr(0, comma));
        auto dialect = DecodeUtf8(comma == std::string_view::npos ? std::string_view{}
                                                                  : lineEnd.substr(comma + 1));
        // A comma at 0 would leave no source to match; an empty dialect passes.
        if (comma == 0 || comma == std::string_view::npos || !source || !dialect)
            return std::nullopt;
        if (dialect->size() > Dictionary::kMaxDialectLength)
            dialect->resize(Dictionary::kMaxDialectLength);
        word.lineEnd = {std::move(*source), std::move(*dialect)};
    }
    return word;
}

}  // namespace sorivant::analysis
