// Writes the fuzz targets' seed corpus from the shipped dictionaries and the
// golden sentences: short slices, so the fuzzer starts from real text without
// dragging whole files through every run.
//
// Usage: make_seeds SOURCE_DIR OUT_DIR (one folder per target in OUT_DIR).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/codecs/Cp932.h"
#include "core/codecs/Utf8.h"

namespace fs = std::filesystem;
using namespace sorivant;

namespace {

// Slices start at quarter points of a dictionary: 1000 lines give starts 0, 250, 500 and 750, with
// 25 lines each. Below 100 lines the slices overlap.
constexpr std::size_t kSliceLines = 25;
constexpr std::size_t kSlicesPerFile = 4;
constexpr std::size_t kSentencesPerSeed = 4;
// Stays under the 64 rows that fuzz/engine.cpp takes from an input, so that limit cuts none of the
// chosen rows.
constexpr std::size_t kMaxEngineRows = 60;

// Binary mode keeps CR LF and code page bytes as they are on disk. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at LF and drops one CR before it, so "a\r\n\nb" gives "a", "" and "b". A final LF adds no
// empty line, and a CR elsewhere stays in its line.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Without a further LF, find gives npos; the minimum turns that into the end of the bytes,
        // and the loop stops after this line.
        std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The last line gets the line end too; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines, std::string_view end) {
    std::string out;
    for (const std::string& line : lines) out.append(line).append(end);
    return out;
}

// Low byte first whatever the host's byte order, with no byte order mark: U+3042 becomes 42 30.
std::string Utf16Le(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

std::vector<fs::path> Files(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the same seed the same number from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Numbers each target's seeds separately from 0. A rerun writes over the same names, but files
// from an earlier, longer run stay.
class Corpus {
  public:
    explicit Corpus(fs::path root) : root_(std::move(root)) {}
    void Add(const std::string& target, const std::string& bytes) {
        const fs::path dir = root_ / target;
        fs::create_directories(dir);
        char name[32];
        std::snprintf(name, sizeof name, "seed-%04zu", count_[target]++);
        // The temporary stream is flushed and closed at the end of the statement, so the seed is
        // on disk when Add returns.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

  private:
    fs::path root_;
    std::map<std::string, std::size_t> count_;
};

// The two vectors run in parallel: sources[r] is the decoded source of lines[r], and main relies
// on the shared index.
struct DicFile {
    std::vector<std::string> lines;  // code page 932 bytes, no line end
    std::vector<std::u16string> sources;
};

DicFile ReadDic(const fs::path& path) {
    DicFile dic;
    dic.lines = Lines(ReadFile(path));
    for (const std::string& line : dic.lines) {
        const std::u16string text = DecodeCp932(line);
        // A line with no comma becomes a source as a whole; an empty line gives an empty source,
        // which main passes over.
        dic.sources.push_back(text.substr(0, text.find(u',')));
    }
    return dic;
}

// Standard-Japanese sentences of a golden file, code page 932 and UTF-8.
std::vector<std::string> GoldenSentences(const fs::path& path) {
    std::vector<std::string> out;
    for (const std::string& line : Lines(ReadFile(path))) {
        if (line.empty() || line[0] == '#') continue;
        // The bytes are kept as read; main decodes them as UTF-8. A line without a tab is taken
        // whole.
        out.push_back(line.substr(0, line.find('\t')));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path source = argv[1];
    Corpus corpus(argv[2]);

    std::vector<DicFile> dics;
    for (const fs::path& path : Files(source / "data", ".dic")) dics.push_back(ReadDic(path));
    std::vector<std::vector<std::string>> golden;
    for (const fs::path& path : Files(source / "tests/golden", ".tsv"))
        golden.push_back(GoldenSentences(path));

    for (const DicFile& dic : dics) {
        for (std::size_t k = 0; k < kSlicesPerFile; ++k) {
            // Multiplying before dividing spreads the starts in short files: 10 lines give 0, 2, 5
            // and 7. An empty dictionary gives empty slices.
            const std::size_t from = dic.lines.size() * k / kSlicesPerFile;
            const std::vector<std::string> slice(
                dic.lines.begin() + from,
                dic.lines.begin() + std::min(from + kSliceLines, dic.lines.size()));
            const std::string sjis = Join(slice, "\r\n");
            const std::u16string text = DecodeCp932(sjis);
            const std::string utf8 = EncodeUtf8(text);
            corpus.Add("cp932_decode", sjis);
            corpus.Add("cp932_encode", Utf16Le(text));
            corpus.Add("utf8", utf8);
            corpus.Add("dictionary", sjis);
            corpus.Add("dictionary", Join(slice, "\n") + "\n");
            corpus.Add("dictionary", utf8);
            corpus.Add("dictionary", "\xEF\xBB\xBF" + utf8);
            // Flags 0 mean code page 932 text and ranges of 2 units. With no NUL in the slice, the
            // same bytes serve as dictionary and text.
            corpus.Add("engine", std::string(1, '\0') + sjis);
            corpus.Add("text_file", std::string(4, '\0') + sjis);  // edit choice, then the file
            // The explicit length keeps the bytes after the embedded NUL, where a plain literal
            // would end.
            corpus.Add("text_file", std::string("\x10\0\x03\x45", 4) + utf8);
            corpus.Add("cp932_platform", sjis);
            corpus.Add("detect", std::string(1, '\0') + sjis);
            corpus.Add("detect", std::string(1, '\x10') + utf8);
            // As fuzz/dictionary_size.cpp reads these bytes: 6 gives exactly kMaxRows rows, 0x10
            // puts the long row at index 16, and 0x20 makes its source 32 * 12 = 384 characters.
            corpus.Add("dictionary_size", std::string("\x06\x10\x00\x20", 4) + sjis);
            // Flags: detected, converted / forced UTF-8, explained; block sizes vary.
            corpus.Add("stream_convert", std::string("\0", 1) + static_cast<char>(k) + sjis);
            corpus.Add("stream_convert", std::string("\x0A", 1) + static_cast<char>(k) + utf8);
        }
    }
    // Encodings no front end reads: refused where they show.
    for (const std::string& unread :
         {std::string("\xFF\xFE\0\0\x42\x30\0\0", 8), std::string("\0\0\xFE\xFF\0\0\x30\x42", 8),
          std::string("Subject: \x1B$B$3$s\x1B(B\r\n")}) {
        corpus.Add("stream_convert", std::string("\0\x03", 2) + unread);
        corpus.Add("detect", std::string(1, '\0') + unread);
        corpus.Add("dictionary", unread);
    }

    // Trees for batch planning: with -r; a file, a folder with a file in it,
    // a link to each, the output folder inside the tree, named inputs.
    corpus.Add("batch_plan", std::string("\x01\x00\x00\x21\x00\x80\x00\x04\x00\x06\x00", 11));
    corpus.Add("batch_plan",
               std::string("\x01\x60\x00\x41\x00\x02\x01\x00\x02\x00\x01\x45\x01\x06\x00", 15));
    corpus.Add("batch_plan", std::string("\x00\x40\x00\x03\x00\x00\x84\x00\xC4\x00\x00", 11));

    // The row limit: exactly full, then one line over (a row, or a blank line).
    std::string full;
    for (std::size_t i = 0; i < 10000; ++i) full += ",\n";
    corpus.Add("dictionary", full);
    corpus.Add("dictionary", full + ",\n");
    corpus.Add("dictionary", full + "\n");

    for (const std::vector<std::string>& sentences : golden) {
        for (std::size_t i = 0; i < sentences.size(); i += kSentencesPerSeed) {
            const std::vector<std::string> chunk(
                sentences.begin() + i,
                sentences.begin() + std::min(i + kSentencesPerSeed, sentences.size()));
            const std::string utf8 = Join(chunk, "\n");
            // Golden sentences must be valid UTF-8, as the optional is dereferenced directly.
            const std::u16string text = *DecodeUtf8(utf8);
            const std::string sjis = EncodeCp932(text);
            // Every fourth chunk, at i = 0, 16, 32 and so on, also seeds the codec targets.
            if (i % (4 * kSentencesPerSeed) == 0) {
                corpus.Add("cp932_decode", sjis);
                corpus.Add("cp932_encode", Utf16Le(text));
                corpus.Add("utf8", utf8);
            }
            // The engine gets the rows that can fire in the sentences, in file order.
            for (const DicFile& dic : dics) {
                std::vector<std::string> rows;
                // The emptiness test comes first: it guards the [0] access, and an empty source
                // would be found in any text. The engine matches only at double-byte characters,
                // so other sources are left out.
                for (std::size_t r = 0; r < dic.lines.size() && rows.size() < kMaxEngineRows; ++r)
                    if (!dic.sources[r].empty() && IsDoubleByteChar(dic.sources[r][0]) &&
                        text.find(dic.sources[r]) != std::u16string::npos)
                        rows.push_back(dic.lines[r]);
                if (rows.size() < 3) continue;
                // Bit 0 stays clear, since the text is code page 932; the chunk number varies the
                // rest. At i = 20, chunk 5 gives flags 10, which the engine target reads as 5
                // units into the text and ranges of 7.
                const char flags = static_cast<char>((i / kSentencesPerSeed % 128) << 1);
                // The NUL is added as a char, because a "\0" literal would append nothing and
                // leave no separator between rows and text.
                corpus.Add("engine", flags + Join(rows, "\r\n") + '\0' + sjis);
            }
        }
    }
    return 0;
}
