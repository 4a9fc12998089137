// Batch planning against a plain model of its rule, on small trees the input
// builds: files, folders, symbolic links to either, hard links, the output
// folder anywhere (inside the tree, an input itself, new), inputs named by
// other spellings. The rule: inputs are the named regular files and, with
// -r, the regular files under named folders, never following a link to a
// folder inside a tree nor entering the output folder; an output two inputs
// map to takes neither; an output that is any input's file takes nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "lib/Batch.h"

using namespace sorivant;
using namespace sorivant::fuzz;

namespace {

namespace fs = std::filesystem;

using Id = std::pair<dev_t, ino_t>;

// Two spellings, hard links or a link and its target share one id, since stat follows links. Empty
// when stat fails, as for a dangling link.
std::optional<Id> IdOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    return Id{st.st_dev, st.st_ino};
}

// A link to a folder counts too, so Walk asks IsLink as well.
bool IsDir(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsLink(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

struct Model {
    // Empty while the output folder does not exist; no folder found then equals it, so none is
    // skipped.
    std::optional<Id> out;
    std::map<fs::path, std::vector<fs::path>> byOutput;

    // Recursion changes only folder. With top kept, top/sub/a.txt lands at target/sub/a.txt.
    void Walk(const fs::path& folder, const fs::path& top, const fs::path& target) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path p = it->path();
            if (IsDir(p)) {
                // A link back to a parent folder would recurse round in circles; links to files
                // are still taken below.
                if (!IsLink(p) && IdOf(p) != out) Walk(p, top, target);
            } else if (IsFile(p)) {
                byOutput[(target / p.lexically_relative(top)).lexically_normal()].push_back(p);
            }
        }
    }

    // Groups all inputs by output first, because whether an output may be written depends on every
    // input.
    std::set<std::pair<fs::path, fs::path>> Items(const std::vector<fs::path>& inputs,
                                                  const fs::path& outDir, bool recurse) {
        out = IdOf(outDir);
        for (const fs::path& in : inputs) {
            if (IsDir(in)) {
                if (!recurse || IdOf(in) == out) continue;
                // For root/b/. the normal form ends in a slash and has no filename, so the name
                // comes from the resolved path.
                fs::path name = in.lexically_normal().filename();
                if (name.empty() || name == "." || name == "..")
                    name = fs::weakly_canonical(in).filename();
                Walk(in, in, outDir / name);
            } else if (std::error_code ec; IsFile(in) || !fs::exists(fs::status(in, ec))) {
                // A name with nothing behind it is still an input and can collide with others.
                byOutput[(outDir / in.filename()).lexically_normal()].push_back(in);
            }
        }
        // Inputs dropped for a collision count here too, so no item may overwrite them.
        std::set<Id> inputIds;
        for (const auto& [output, from] : byOutput)
            for (const fs::path& in : from)
                if (const auto id = IdOf(in)) inputIds.insert(*id);
        std::set<std::pair<fs::path, fs::path>> items;
        for (const auto& [output, from] : byOutput) {
            const auto id = IdOf(output);
            // One input named twice also makes two entries, so neither is taken. An output that
            // does not exist has no id and is free.
            if (from.size() == 1 && !(id && inputIds.count(*id))) items.insert({from[0], output});
        }
        return items;
    }
};

// A fresh folder for each input; removed afterwards.
struct Scratch {
    fs::path root;
    Scratch() {
        // The process id keeps parallel runs apart. A failed check aborts without running the
        // destructor, so leftovers are cleared first.
        root = fs::temp_directory_path() / ("sorivant-fuzz-batch-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

// The first byte's low bit sets recurse; the rest are steps that build the tree, the inputs and
// the output folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Scratch scratch;
    const fs::path& root = scratch.root;
    static const char* const kNames[] = {"a", "b", "a.txt", "out", "sub", "."};
    std::vector<fs::path> folders = {root}, entries;
    std::vector<fs::path> inputs;
    fs::path outDir = root / "out";
    const bool recurse = data[0] & 1;
    std::size_t i = 1;
    // Past the end it gives 0, so a step cut short still has a meaning.
    const auto next = [&] { return i < size ? data[i++] : std::uint8_t{0}; };
    while (i < size && entries.size() < 24) {
        const std::uint8_t op = next();
        const fs::path folder = folders[next() % folders.size()];
        // One byte gives both name and step: op 35 has 35 >> 5 = 1, "b", and 35 % 7 = 0, a new
        // file.
        const fs::path path = (folder / kNames[op >> 5 & 3]).lexically_normal();
        std::error_code ec;
        switch (op % 7) {
            case 0:
                // symlink_status sees a dangling link as present; opening it for writing would
                // create its target.
                if (!fs::exists(fs::symlink_status(path))) std::ofstream(path) << "x";
                break;
            case 1:
                // True only for a new folder, so folders lists each one once.
                if (fs::create_directory(path, ec)) folders.push_back(path);
                break;
            case 2:
                // The target may be a folder that holds path, which makes a cycle.
                if (!entries.empty())
                    fs::create_symlink(entries[next() % entries.size()], path, ec);
                break;
            case 3:
                if (!entries.empty())
                    fs::create_hard_link(entries[next() % entries.size()], path, ec);
                break;
            case 4:  // an input, spelt as it is, with ".", or through a link
                // The path chosen by the high bit may not exist, which tests missing inputs.
                inputs.push_back(entries.empty() || op & 0x80 ? path
                                                              : entries[next() % entries.size()]);
                if (op & 0x40)
                    inputs.back() = inputs.back().parent_path() / "." / inputs.back().filename();
                continue;
            case 5:
                outDir = path;
                continue;
            default:
                inputs.push_back(folder);
                continue;
        }
        // Dangling links count as entries, so later links and inputs can name them.
        if (fs::exists(fs::symlink_status(path))) entries.push_back(path);
    }
    if (inputs.empty()) return 0;

    const lib::BatchPlan plan = lib::PlanBatch(inputs, outDir, recurse);
    std::set<std::pair<fs::path, fs::path>> planned;
    for (const lib::BatchItem& item : plan.items) planned.insert({item.input, item.output});
    // The set merges repeats, so equal sizes show that no item was planned twice; the comparison
    // below could not tell.
    FUZZ_CHECK(planned.size() == plan.items.size());
    FUZZ_CHECK(planned == Model().Items(inputs, outDir, recurse));
    return 0;
}
