// The command line of sorivant-convert, parsed without side effects.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/codecs/TextEncoding.h"

namespace sorivant::cli {

struct Options {
    std::filesystem::path dictionary;            // empty: the default beside the executable
    std::optional<std::filesystem::path> input;  // none: standard input
    // -o OUT_DIR FILE…: every input, each to the same name in outputDir;
    // folders walked with -r.
    std::optional<std::filesystem::path> outputDir;
    std::vector<std::filesystem::path> inputs;
    bool recursive = false;
    std::optional<TextEncoding> encoding;  // none: detected from the input
    bool check = false;
    bool explain = false;
    bool help = false;
    bool version = false;
};

// Arguments are UTF-8 (see Utf8Arguments); on POSIX systems they are taken as
// bytes, so a path need not be valid UTF-8. On a usage error
// returns nullopt with the reason in *error.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error);

}  // namespace sorivant::cli
