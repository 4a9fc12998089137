#include "lib/Batch.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace sorivant::lib {
namespace {

namespace fs = std::filesystem;

using What = BatchNote::What;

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
                plan_.skipped.push_back({What::FolderWithoutRecurse, input, {}, {}});
                return;
            }
            Walk(input, outDir_ / FolderName(input));
        } else if (fs::is_regular_file(status) || !fs::exists(status)) {
            // A missing file fails when it is read, with the system's reason.
            Take(input, outDir_ / input.filename());
        } else {
            plan_.skipped.push_back({What::NotRegularFile, input, {}, {}});
        }
    }

    BatchPlan Finish() {
        RefuseInputsAsOutputs();
        return std::move(plan_);
    }

  private:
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
            plan_.refused.push_back({What::FolderUnreadable, folder, {}, {}, ec.value()});
            return;
        }
        std::vector<fs::path> files;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            std::error_code entryEc;
            if (it->is_directory(entryEc)) {
                // An output folder inside the tree is not part of it.
                if (fs::weakly_canonical(it->path(), entryEc) == outCanonical_)
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(entryEc))
                files.push_back(it->path());
            else
                plan_.skipped.push_back({What::NotRegularFile, it->path(), {}, {}});
        }
        if (ec) plan_.refused.push_back({What::FolderUnfinished, folder, {}, {}, ec.value()});
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) Take(f, target / f.lexically_relative(folder));
    }

    void Take(const fs::path& input, const fs::path& output) {
        const fs::path key = output.lexically_normal();
        const auto [at, fresh] = taken_.emplace(key, input);
        if (!fresh) {
            plan_.refused.push_back({What::OutputTaken, input, at->second, output});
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
            const auto size = fs::file_size(item.output, ec);
            const fs::path* same = nullptr;
            if (!ec) {
                const auto [from, to] = inputsBySize.equal_range(size);
                for (auto i = from; i != to && !same; ++i)
                    if (fs::equivalent(item.output, *i->second, ec)) same = i->second;
            }
            if (same)
                plan_.refused.push_back({What::OutputIsInput, item.output, *same, item.output});
            else
                kept.push_back(std::move(item));
        }
        plan_.items = std::move(kept);
    }

    const fs::path outDir_;
    const bool recurse_;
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

ConvertOutcome ConvertFileTo(const Dictionary& dic, const BatchItem& item,
                             std::optional<TextEncoding> force, TextStep* step) {
    std::error_code ec;
    fs::create_directories(item.output.parent_path(), ec);
    ConvertRequest request;
    request.input = item.input;
    request.output = item.output;
    request.encoding = force;
    request.step = step;
    return ConvertFile(dic, request);
}

BatchSummary RunBatch(const Dictionary& dic, const BatchPlan& plan,
                      std::optional<TextEncoding> force, std::size_t threads,
                      const BatchReport& report, TextStep* step) {
    std::mutex lock;
    BatchSummary summary;
    summary.skipped = plan.skipped.size();
    summary.failed = plan.refused.size();
    for (const BatchNote& n : plan.skipped) report.note(n);
    for (const BatchNote& n : plan.refused) report.note(n);

    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    const auto work = [&] {
        for (std::size_t i; (i = next++) < plan.items.size();) {
            const ConvertOutcome outcome = ConvertFileTo(dic, plan.items[i], force, step);
            const std::lock_guard<std::mutex> hold(lock);
            if (outcome.failure == ConvertOutcome::Failure::None)
                ++summary.converted;
            else
                ++summary.failed;
            report.converted(plan.items[i], outcome);
            if (report.progress) report.progress(++done, plan.items.size());
        }
    };
    const std::size_t n = std::clamp<std::size_t>(threads, 1, plan.items.size() + 1);
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < n; ++k) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    return summary;
}

}  // namespace sorivant::lib
