// The one table of encoding detection (detection-cases.tsv), which every
// front end's tests read: the core's rule, the stream, the window's text
// files, the library, the Python module and the command line.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace sorivant::test {

struct DetectionCase {
    std::string name;
    std::string expected;  // EncodingName of what is read, or "refused " and what was found
    std::string bytes;
    bool Refused() const { return expected.rfind("refused ", 0) == 0; }
    std::string RefusedName() const { return expected.substr(8); }
};

inline std::string BytesFromHex(std::string_view pieces) {
    std::string out;
    while (!pieces.empty()) {
        const std::size_t end = std::min(pieces.find(' '), pieces.size());
        const std::string_view piece = pieces.substr(0, end);
        pieces.remove_prefix(std::min(end + 1, pieces.size()));
        const std::size_t star = piece.find('*');
        std::string bytes;
        const std::string_view hex = piece.substr(0, star);
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(
                static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        const long times =
            star == std::string_view::npos ? 1 : std::stol(std::string(piece.substr(star + 1)));
        for (long k = 0; k < times; ++k) out += bytes;
    }
    return out;
}

inline std::vector<DetectionCase> DetectionCases() {
    std::ifstream in(std::filesystem::path(SORIVANT_SOURCE_DIR) / "tests" / "support" /
                     "detection-cases.tsv");
    std::vector<DetectionCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
        cases.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1),
                         BytesFromHex(b == std::string::npos ? "" : line.substr(b + 1))});
    }
    return cases;
}

}  // namespace sorivant::test
