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
    // -o FILE: the output, replaced whole once the input converted.
    // -o OUT_DIR FILE…: every input, each to the same name in the folder;
    // folders walked with -r. OutputIsFolder tells which.
    std::optional<std::filesystem::path> output;
    std::vector<std::filesystem::path> inputs;
    bool recursive = false;
    std::optional<TextEncoding> encoding;  // none: detected from the input
    bool check = false;
    bool explain = false;
    bool exact = false;  // the specified scan alone, without the analysis of words
    bool help = false;
    bool version = false;
};

// Arguments are UTF-8 (see Utf8Arguments); on POSIX systems they are taken as
// bytes, so a path need not be valid UTF-8. On a usage error
// returns nullopt with the reason in *error.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error);

// True when -o names a folder for many files: several inputs, -r, a name
// ending in a separator, or a folder that exists (this looks at the file
// system).
bool OutputIsFolder(const Options& opt);

// The usage rules of -o OUT_DIR; "" when opt keeps them.
std::string FolderOutputProblem(const Options& opt);

}  // namespace sorivant::cli
