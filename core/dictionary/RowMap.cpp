#include "core/dictionary/RowMap.h"

#include <string>

#include "core/codecs/Utf8.h"

namespace sorivant {

RowMap ParseRowMap(std::string_view text) {
    std::vector<std::u16string> sources;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
        if (tab2 == std::string_view::npos ||
            line.substr(0, tab) != std::to_string(sources.size() + 1))
            return RowMap({});
        auto source = DecodeUtf8(line.substr(tab + 1, tab2 - tab - 1));
        if (!source) return RowMap({});
        sources.push_back(std::move(*source));
    }
    return RowMap(std::move(sources));
}

}  // namespace sorivant
