// A whole file's bytes, for tests that read their fixtures themselves.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sorivant::test {

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sorivant::test
