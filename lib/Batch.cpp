/*
 * Plans and runs the conversion of many files. PlanBatch feeds each input to a Planner, which
 * groups inputs by output path and then turns each group into an item or into refusals, so
 * collisions are known before anything is written. RunBatch reports what was left out, clears the
 * output folders, and lets the calling thread and its helpers draw items from one atomic counter.
 * A mutex guards the summary and the callbacks, while the conversions run outside it.
 */
#include "lib/Batch.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "os/Platform.h"
#include "os/SafeReplace.h"

namespace sorivant::lib {
namespace {

namespace fs = std::filesystem;

using What = BatchNote::What;

// Maps the system's own code to the portable errno value where there is one: on Windows, error 5
// (access denied) becomes EACCES, 13.
int ErrnoOf(const std::error_code& ec) { return ec.default_error_condition().value(); }

// Collects the items, the skipped and the refused.
class Planner {
  public:
    Planner(const fs::path& outDir, bool recurse)
        : outDir_(outDir), recurse_(recurse), outId_(IdentityOfPath(outDir)) {}

    void Add(const fs::path& input) {
        std::error_code ec;
        const fs::file_status status = fs::status(input, ec);
        // A missing file is let through and taken as an item below; other failures of status are
        // refused.
        if (ec && status.type() != fs::file_type::not_found) {
            plan_.refused.push_back({What::Unreadable, input, {}, {}, ErrnoOf(ec)});
        } else if (fs::is_directory(status)) {
            if (!recurse_) {
                plan_.skipped.push_back({What::FolderWithoutRecurse, input, {}, {}});
            } else if (!IsOutputFolder(input)) {
                std::vector<fs::path> files;
                Walk(input, files);
                // Sorted, so names and messages do not depend on the order
                // the system lists a folder in.
                std::sort(files.begin(), files.end());
                const fs::path target = outDir_ / FolderName(input);
                // With input in and f in/a/b.txt, the output is OUT/in/a/b.txt.
                for (const fs::path& f : files) Take(f, target / f.lexically_relative(input));
            }
        } else if (fs::is_regular_file(status) || !fs::exists(status)) {
            // A missing file fails when it is read, with the system's reason.
            Take(input, outDir_ / input.filename());
        } else {
            plan_.skipped.push_back({What::NotRegularFile, input, {}, {}});
        }
    }

    // The order matters: RefuseSharedOutputs fills plan_.items, and RefuseInputsAsOutputs then
    // filters them. The plan is moved out, so this is called once.
    BatchPlan Finish() {
        RefuseSharedOutputs();
        RefuseInputsAsOutputs();
        return std::move(plan_);
    }

  private:
    // "in/" has an empty filename, and "." and ".." are not names to write under, so for these the
    // name comes from the canonical path: "." in /w/texts gives texts.
    static fs::path FolderName(const fs::path& folder) {
        std::error_code ec;
        const fs::path name = folder.lexically_normal().filename();
        if (!name.empty() && name != "." && name != "..") return name;
        const fs::path absolute = fs::weakly_canonical(folder, ec);
        return absolute.filename();
    }

    // The output folder and all it holds are never inputs.
    bool IsOutputFolder(const fs::path& folder) {
        // Compares identities, so another spelling or a link is recognised too. Without an
        // identity for the output folder nothing matches. A match also adds the note, so a second
        // call would report the folder twice.
        if (!outId_ || IdentityOfPath(folder) != outId_) return false;
        plan_.skipped.push_back({What::OutputFolder, folder, {}, {}});
        return true;
    }

    // Every regular file under folder onto files. A folder that cannot be
    // listed is reported by its own name, and the rest goes on.
    void Walk(const fs::path& folder, std::vector<fs::path>& files) {
        std::error_code ec;
        fs::directory_iterator it(folder, ec), end;
        if (ec) {
            plan_.refused.push_back({What::FolderUnreadable, folder, {}, {}, ErrnoOf(ec)});
            return;
        }
        std::vector<fs::path> folders;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            const fs::path& path = it->path();
            std::error_code entryEc;
            const fs::file_status status = it->status(entryEc);
            if (fs::is_directory(status)) {
                // status follows links, so a link to a folder counts as a folder here. Not
                // entering it keeps a link to a parent from making the walk go round.
                if (it->is_symlink(entryEc))
                    plan_.skipped.push_back({What::LinkToFolder, path, {}, {}});
                else
                    folders.push_back(path);
            } else if (fs::is_regular_file(status)) {
                files.push_back(path);
            } else if (entryEc && status.type() != fs::file_type::not_found) {
                plan_.refused.push_back({What::Unreadable, path, {}, {}, ErrnoOf(entryEc)});
            } else {
                plan_.skipped.push_back({What::NotRegularFile, path, {}, {}});
            }
        }
        // A failed increment leaves the iterator at end, so the error is tested after the loop;
        // files already found are kept.
        if (ec) plan_.refused.push_back({What::FolderUnfinished, folder, {}, {}, ErrnoOf(ec)});
        std::sort(folders.begin(), folders.end());
        for (const fs::path& sub : folders)
            if (!IsOutputFolder(sub)) Walk(sub, files);
    }

    void Take(const fs::path& input, const fs::path& output) {
        // Normalised, so OUT/a.txt and OUT/./a.txt share one key. The first input for a key also
        // records it in outputs_, since the map sorts by path and would lose the order given.
        std::vector<fs::path>& inputs = byOutput_[output.lexically_normal()];
        if (inputs.empty()) outputs_.push_back(output.lexically_normal());
        inputs.push_back(input);
    }

    // Two inputs meant for one output: none of them is written, so nothing
    // depends on which came first.
    void RefuseSharedOutputs() {
        for (const fs::path& output : outputs_) {
            const std::vector<fs::path>& inputs = byOutput_[output];
            if (inputs.size() == 1) {
                plan_.items.push_back({inputs.front(), output});
                continue;
            }
            // The first input names the second as its rival, the others name the first. a/x.txt,
            // b/x.txt and c/x.txt, all meant for OUT/x.txt, give three notes and no item. A file
            // given twice collides with itself in the same way.
            for (std::size_t i = 0; i < inputs.size(); ++i)
                plan_.refused.push_back(
                    {What::OutputTaken, inputs[i], inputs[i == 0 ? 1 : 0], output});
        }
    }

    // An output that exists already and is one of the inputs, through a link
    // or as the same path, would destroy it. Each file is looked at once.
    void RefuseInputsAsOutputs() {
        // Built from byOutput_, not from the items, so an input already refused for a shared
        // output is still kept from being overwritten.
        std::unordered_map<FileIdentity, const fs::path*, FileIdentityHash> inputs;
        for (const auto& [output, from] : byOutput_)
            for (const fs::path& input : from)
                if (const auto id = IdentityOfPath(input)) inputs.emplace(*id, &input);
        std::vector<BatchItem> kept;
        for (BatchItem& item : plan_.items) {
            const auto id = IdentityOfPath(item.output);
            const auto same = id ? inputs.find(*id) : inputs.end();
            if (same != inputs.end())
                plan_.refused.push_back(
                    {What::OutputIsInput, item.input, *same->second, item.output});
            else
                kept.push_back(std::move(item));
        }
        plan_.items = std::move(kept);
    }

    const fs::path outDir_;
    const bool recurse_;
    const std::optional<FileIdentity> outId_;
    std::map<fs::path, std::vector<fs::path>> byOutput_;  // output → its inputs
    std::vector<fs::path> outputs_;                       // in the order first taken
    BatchPlan plan_;
};

}  // namespace

BatchPlan PlanBatch(const std::vector<fs::path>& inputs, const fs::path& outDir, bool recurse) {
    Planner planner(outDir, recurse);
    for (const fs::path& input : inputs) planner.Add(input);
    return planner.Finish();
}

ConvertOutcome ConvertFileTo(const Dictionary& dic, const BatchItem& item,
                             std::optional<TextEncoding> force, TextStep* step,
                             bool removeLeftovers) {
    std::error_code ec;
    fs::create_directories(item.output.parent_path(), ec);
    if (ec) {
        // Said here, with the system's reason, not later as a missing folder.
        ConvertOutcome failed;
        failed.failure = ConvertOutcome::Failure::WriteFailed;
        failed.error = ErrnoOf(ec);
        return failed;
    }
    ConvertRequest request;
    request.removeLeftovers = removeLeftovers;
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

    // A set, as many items can share a folder. The clearing ends before the threads start, and
    // ConvertFileTo is then told false, so no worker clears a folder another is writing to.
    std::set<fs::path> folders;
    for (const BatchItem& item : plan.items) folders.insert(item.output.parent_path());
    for (const fs::path& folder : folders) RemoveLeftoverTemporaries(folder);

    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    const auto work = [&] {
        // next++ hands each index to one thread; with 3 items, 0, 1 and 2 are worked on and a
        // later draw ends that thread's loop.
        for (std::size_t i; (i = next++) < plan.items.size();) {
            const ConvertOutcome outcome = ConvertFileTo(dic, plan.items[i], force, step, false);
            // Held to the end of the pass, so callbacks run one at a time and done rises by 1 from
            // call to call.
            const std::lock_guard<std::mutex> hold(lock);
            if (outcome.failure == ConvertOutcome::Failure::None)
                ++summary.converted;
            else
                ++summary.failed;
            report.converted(plan.items[i], outcome);
            if (report.progress) report.progress(++done, plan.items.size());
        }
    };
    // The calling thread is one of the n, so threads of 0 or 1 starts no helper. The + 1 keeps the
    // upper bound at 1 or more for an empty plan, as std::clamp needs bounds in order.
    const std::size_t n = std::clamp<std::size_t>(threads, 1, plan.items.size() + 1);
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < n; ++k) helpers.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& t : helpers) t.join();
    return summary;
}

}  // namespace sorivant::lib
