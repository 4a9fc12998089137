/*
 * Converts many files in two phases. PlanBatch feeds the inputs, in order, to one Planner, which
 * pairs each accepted file with its output path and turns the rest into messages, without writing
 * anything. RunBatch then reports those messages and lets several threads take items from the
 * finished plan through a shared atomic index. The plan is only read by then, so the one mutex
 * guards just the tallies and the callbacks.
 */
#include "cli/Batch.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "cli/ByteStreams.h"
#include "cli/ConvertFile.h"
#include "cli/Messages.h"
#include "cli/StreamConvert.h"
#include "core/platform/DisplayPath.h"

namespace sorivant::cli {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) { return "「" + DisplayPath(p) + "」"; }

// Collects the items, the skipped and the collisions between outputs.
class Planner {
  public:
    Planner(const fs::path& outDir, bool recurse) : outDir_(outDir), recurse_(recurse) {
        std::error_code ec;
        outCanonical_ = fs::weakly_canonical(outDir, ec);
    }

    void Add(const fs::path& input) {
        std::error_code ec;
        const fs::file_status status = fs::status(input, ec);
        if (fs::is_directory(status)) {
            if (!recurse_) {
                plan_.skipped.push_back(Quoted(input) +
                                        " はフォルダーです。中のファイルも変換するには -r "
                                        "をつけてください。");
                return;
            }
            Walk(input, outDir_ / FolderName(input));
        } else if (fs::is_regular_file(status) || !fs::exists(status)) {
            // A missing file fails when it is read, with the system's reason.
            Take(input, outDir_ / input.filename());
        } else {
            plan_.skipped.push_back(Quoted(input) + " は普通のファイルではないので飛ばしました。");
        }
    }

    BatchPlan Finish() {
        // Runs after the last Add, because an output may be the same file as an input given later.
        // The plan is moved out, so Finish is the final call on a Planner.
        RefuseInputsAsOutputs();
        return std::move(plan_);
    }

  private:
    // Picks the name a folder gets under the output folder. "docs" keeps its own name, but "docs/"
    // has an empty last component and "." or ".." names nothing usable, so those are resolved to a
    // real path first and its last component is taken.
    static fs::path FolderName(const fs::path& folder) {
        std::error_code ec;
        const fs::path name = folder.lexically_normal().filename();
        if (!name.empty() && name != "." && name != "..") return name;
        const fs::path absolute = fs::weakly_canonical(folder, ec);
        return absolute.filename();
    }

    void Walk(const fs::path& folder, const fs::path& target) {
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, ec), end;
        if (ec) {
            plan_.refused.push_back(Quoted(folder) + " を読み込めません: " + ec.message());
            return;
        }
        std::vector<fs::path> files;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            std::error_code entryEc;
            // This test follows links, while the iterator by default doesn't descend into linked
            // folders. A link to a folder is therefore passed over, with neither its files nor a
            // message in the plan.
            if (it->is_directory(entryEc)) {
                // An output folder inside the tree is not part of it.
                if (fs::weakly_canonical(it->path(), entryEc) == outCanonical_)
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(entryEc))
                files.push_back(it->path());
            else
                plan_.skipped.push_back(Quoted(it->path()) +
                                        " は普通のファイルではないので飛ばしました。");
        }
        // A failed increment also ends the loop, so the error is picked up here. Files found
        // before it are still planned, and the folder adds one refusal.
        if (ec) plan_.refused.push_back(Quoted(folder) + " を最後まで読めません: " + ec.message());
        // Directory order is unspecified. Sorting makes the plan, and which of two colliding files
        // wins, the same on each run over the same tree.
        std::sort(files.begin(), files.end());
        // The path below the folder is kept: with folder "in" and target "OUT/in", "in/a/b.txt"
        // goes to "OUT/in/a/b.txt".
        for (const fs::path& f : files) Take(f, target / f.lexically_relative(folder));
    }

    // The first input to claim an output keeps it, since emplace leaves an existing entry alone.
    // With x/a.txt and y/a.txt both bound for OUT/a.txt, the second is refused; so is the same
    // file given twice. Normalizing the key makes OUT/./a.txt and OUT/a.txt count as one.
    void Take(const fs::path& input, const fs::path& output) {
        const fs::path key = output.lexically_normal();
        const auto [at, fresh] = taken_.emplace(key, input);
        if (!fresh) {
            plan_.refused.push_back(Quoted(input) + " と " + Quoted(at->second) + " はどちらも " +
                                    Quoted(output) + " になるので、後のほうは変換しません。");
            return;
        }
        plan_.items.push_back({input, output});
    }

    // An output that exists already and is one of the inputs, through a
    // link or as the same path, would destroy it: only files of equal size
    // can be the same, so few are compared.
    void RefuseInputsAsOutputs() {
        std::multimap<std::uintmax_t, const fs::path*> inputsBySize;
        for (const BatchItem& item : plan_.items) {
            std::error_code ec;
            const auto size = fs::file_size(item.input, ec);
            if (!ec) inputsBySize.emplace(size, &item.input);
        }
        std::vector<BatchItem> kept;
        for (BatchItem& item : plan_.items) {
            std::error_code ec;
            // For an output that doesn't exist yet this sets ec, and the item is kept without a
            // comparison.
            const auto size = fs::file_size(item.output, ec);
            const fs::path* same = nullptr;
            if (!ec) {
                const auto [from, to] = inputsBySize.equal_range(size);
                for (auto i = from; i != to && !same; ++i)
                    if (fs::equivalent(item.output, *i->second, ec)) same = i->second;
            }
            if (same)
                plan_.refused.push_back(Quoted(item.output) + " は入力の " + Quoted(*same) +
                                        " と同じファイルなので、書き込みません。");
            else
                kept.push_back(std::move(item));
        }
        plan_.items = std::move(kept);
    }

    const fs::path outDir_;
    const bool recurse_;
    // Used only to recognize the output folder during a walk; output paths are built from outDir_
    // as it was given.
    fs::path outCanonical_;
    std::map<fs::path, fs::path> taken_;  // output → its input
    BatchPlan plan_;
};

}  // namespace

BatchPlan PlanBatch(const std::vector<fs::path>& inputs, const fs::path& outDir, bool recurse) {
    Planner planner(outDir, recurse);
    for (const fs::path& input : inputs) planner.Add(input);
    return planner.Finish();
}

std::string ConvertFileTo(const Dictionary& dic, const BatchItem& item,
                          std::optional<TextEncoding> force, std::string* warning) {
    // The result of creating the folders isn't checked here; what ConvertFile reports decides the
    // outcome. Threads may share a parent folder, and finding it already there is no error.
    std::error_code ec;
    fs::create_directories(item.output.parent_path(), ec);
    ConvertRequest request;
    request.input = item.input;
    request.output = item.output;
    request.encoding = force;
    const ConvertOutcome outcome = ConvertFile(dic, request);
    if (!outcome.failure.empty()) return outcome.failure;
    const StreamResult& r = outcome.stream;
    // Reached only on success, so a failed file never sets a warning. Otherwise *warning is left
    // untouched, which is why RunBatch passes a fresh string for each item.
    if (r.unmappable > 0)
        *warning = "注意: " + Quoted(item.output) + " では " + EncodingWords(r.encoding) +
                   " で書けない文字 " + std::to_string(r.unmappable) +
                   " 個を「?」などに置き換えました。";
    return {};
}

BatchSummary RunBatch(const Dictionary& dic, const BatchPlan& plan,
                      std::optional<TextEncoding> force, std::size_t threads,
                      const BatchReport& report) {
    std::mutex lock;
    BatchSummary summary;
    summary.skipped = plan.skipped.size();
    summary.failed = plan.refused.size();
    // No helper thread runs yet, so these calls need no lock. complain must hold a function, as it
    // is called unchecked; progress may be empty.
    for (const std::string& m : plan.skipped) report.complain(m);
    for (const std::string& m : plan.refused) report.complain(m);

    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    const auto work = [&] {
        // Each fetch-and-increment hands out a different index, so no item is converted twice.
        // With 3 items and two threads, the indexes 3 and 4 are what end the loops.
        for (std::size_t i; (i = next++) < plan.items.size();) {
            std::string warning;
            const std::string failure = ConvertFileTo(dic, plan.items[i], force, &warning);
            // Taken only after the conversion, so files convert in parallel while the counts and
            // callbacks run one at a time. Reports come in order of completion, not plan order,
            // and a slow callback holds up the other threads.
            const std::lock_guard<std::mutex> hold(lock);
            if (!warning.empty()) report.complain(warning);
            if (failure.empty()) {
                ++summary.converted;
            } else {
                ++summary.failed;
                report.complain(failure);
            }
            if (report.progress) report.progress(++done, plan.items.size());
        }
    };
    // The upper bound is one more than the item count because std::clamp needs it to be no less
    // than 1, even for an empty plan. Asking for 0 threads gives 1; asking for 8 with 3 items
    // gives 4.
    const std::size_t n = std::clamp<std::size_t>(threads, 1, plan.items.size() + 1);
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread does a share of the work itself.
    for (std::size_t k = 1; k < n; ++k) helpers.emplace_back(work);
    work();
    // Joining makes the helpers' last updates visible, so summary can be returned without the
    // lock.
    for (std::thread& t : helpers) t.join();
    return summary;
}

std::string SummaryText(const BatchSummary& s) {
    return "変換 " + std::to_string(s.converted) + " 件、スキップ " + std::to_string(s.skipped) +
           " 件、失敗 " + std::to_string(s.failed) + " 件";
}

}  // namespace sorivant::cli
