// Many files at once (sorivant-convert -o OUT_DIR FILE…), each converted
// exactly as it would be alone and written under the same name in OUT_DIR.
// Reports facts; the front end words them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"
#include "lib/ConvertFile.h"

namespace sorivant::lib {

struct BatchItem {
    std::filesystem::path input;
    std::filesystem::path output;
};

// Something the plan leaves out, and why.
struct BatchNote {
    enum class What {
        // skipped
        FolderWithoutRecurse,  // path is a folder and -r was not given
        NotRegularFile,        // path is neither a regular file nor a folder
        LinkToFolder,          // path, met in a walk, is a symbolic link to a folder
        OutputFolder,          // path is the output folder, never an input
        // refused
        Unreadable,        // path could not be looked at (error)
        FolderUnreadable,  // path could not be listed (error)
        FolderUnfinished,  // path could not be listed to its end (error)
        OutputTaken,       // path and other (and maybe more) map to output: none is written
        OutputIsInput,     // output is the input other
    };
    What what;
    std::filesystem::path path;
    std::filesystem::path other;
    std::filesystem::path output;
    int error = 0;

    bool Skipped() const {
        return what == What::FolderWithoutRecurse || what == What::NotRegularFile ||
               what == What::LinkToFolder || what == What::OutputFolder;
    }
};

// What to do, decided before anything is written: a FILE goes to
// OUT_DIR/its name; a folder, with recurse, to OUT_DIR/its name/the same
// tree. Files are told apart by their identity on disk (links and other
// spellings of one file are one). Skipped: a folder without recurse,
// anything that is not a regular file, a link to a folder met in a walk, and
// the output folder with all it holds. Refused: every input of an output
// that two inputs map to, an output that is one of the inputs, and what
// cannot be read (each folder by its own name; the rest goes on).
struct BatchPlan {
    std::vector<BatchItem> items;
    std::vector<BatchNote> skipped;
    std::vector<BatchNote> refused;  // one for each input left out
};
BatchPlan PlanBatch(const std::vector<std::filesystem::path>& inputs,
                    const std::filesystem::path& outDir, bool recurse);

// One file: read, converted (the encoding detected unless forced) and
// written back in its encoding, the output replaced whole or not at all.
// removeLeftovers: of killed saves, in the output's folder, first.
ConvertOutcome ConvertFileTo(const Dictionary& dic, const BatchItem& item,
                             std::optional<TextEncoding> force, TextStep* step = nullptr,
                             bool removeLeftovers = true);

struct BatchSummary {
    std::size_t converted = 0;
    std::size_t skipped = 0;
    std::size_t failed = 0;
};

struct BatchReport {
    std::function<void(const BatchNote&)> note;  // each skipped and refused input, first
    // After each file, one at a time.
    std::function<void(const BatchItem&, const ConvertOutcome&)> converted;
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// Converts the plan's items on up to threads threads at once; one failure
// stops nothing else. The refused items count as failed. step, when given,
// is the conversion (used on every thread at once), else the specified scan.
// Each output folder that exists is cleared of leftovers once, before the
// first file.
BatchSummary RunBatch(const Dictionary& dic, const BatchPlan& plan,
                      std::optional<TextEncoding> force, std::size_t threads,
                      const BatchReport& report, TextStep* step = nullptr);

}  // namespace sorivant::lib
