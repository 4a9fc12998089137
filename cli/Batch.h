// sorivant-convert -o OUT_DIR FILE…: many files at once, each converted
// exactly as it would be alone and written under the same name in OUT_DIR.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant::cli {

struct BatchItem {
    std::filesystem::path input;
    std::filesystem::path output;
};

// What to do, decided before anything is written: a FILE goes to
// OUT_DIR/its name; a folder, with recurse, to OUT_DIR/its name/the same
// tree. Skipped: a folder without recurse, anything that is not a regular
// file. Refused: an output that is one of the inputs (a link to it
// included), and a second input meant for an output already taken.
struct BatchPlan {
    std::vector<BatchItem> items;
    std::vector<std::string> skipped;  // one message each
    std::vector<std::string> refused;  // one message each
};
BatchPlan PlanBatch(const std::vector<std::filesystem::path>& inputs,
                    const std::filesystem::path& outDir, bool recurse);

// One file: read, converted (the encoding detected unless forced) and
// written back in its encoding, the output replaced whole or not at all.
// Returns "" on success, else the message; *warning gets a note that does
// not fail it.
std::string ConvertFileTo(const Dictionary& dic, const BatchItem& item,
                          std::optional<TextEncoding> force, std::string* warning);

struct BatchSummary {
    std::size_t converted = 0;
    std::size_t skipped = 0;
    std::size_t failed = 0;
};

struct BatchReport {
    std::function<void(std::string_view)> complain;  // a failure or a warning, one at a time
    std::function<void(std::size_t done, std::size_t total)> progress;  // after each file
};

// Converts the plan's items on up to threads threads at once; one failure
// stops nothing else. The refused items count as failed.
BatchSummary RunBatch(const Dictionary& dic, const BatchPlan& plan,
                      std::optional<TextEncoding> force, std::size_t threads,
                      const BatchReport& report);

// "変換 3 件、スキップ 1 件、失敗 0 件"
std::string SummaryText(const BatchSummary& summary);

}  // namespace sorivant::cli
