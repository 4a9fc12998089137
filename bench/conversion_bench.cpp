// The conversion pipeline (bytes in, bytes out) against a copy floor that
// does what any conversion must at least do with the same codecs, the engine
// alone, the plain row-by-row scan it replaces, the index build, and the
// engine's worst case for a given longest source.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "bench/BenchText.h"
#include "core/codecs/Cp932.h"
#include "core/dictionary/Blake2b.h"
#include "core/dictionary/CompiledDictionary.h"
#include "core/dictionary/PrefixIndex.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/Cp932Conversion.h"
#include "tests/support/LinearReference.h"

namespace sorivant::bench {
namespace {

const std::string& Text(std::size_t bytes) {
    static std::map<std::size_t, std::string> cache;
    auto it = cache.find(bytes);
    if (it == cache.end()) it = cache.emplace(bytes, MakeText(bytes)).first;
    return it->second;
}

// 300: a sample of the shipped dictionary; 0: all of it; 10000: synthetic.
const std::vector<DicRow>& Rows(int which) {
    static const auto shipped300 = ShippedRows(300);
    static const auto shipped = ShippedRows(Dictionary::kMaxRows);
    static const auto synthetic10000 = SyntheticRows(10000);
    return which == 300 ? shipped300 : which == 0 ? shipped : synthetic10000;
}

void SetCounters(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Blocks of about 1 MB cut just after a line end (0x0A is never a trail
// byte), as a stream is converted; whole when block is 0.
template <typename Step>
void ByBlocks(std::string_view bytes, std::size_t block, Step step) {
    if (block == 0) return step(bytes);
    for (std::size_t from = 0; from < bytes.size();) {
        std::size_t to = std::min(bytes.size(), from + block);
        if (to < bytes.size()) {
            const std::size_t lf = bytes.find('\n', to);
            to = lf == std::string_view::npos ? bytes.size() : lf + 1;
        }
        step(bytes.substr(from, to - from));
        from = to;
    }
}

// Decode, test every unit for double-byte, copy, encode, with the same codecs
// and double-byte test as the product, inline and into reused buffers as the
// pipeline's: its ratio to this is what the engine really costs.
void BM_CopyFloor(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    const auto block = static_cast<std::size_t>(state.range(1));
    const DoubleByteTable& doubleByte = DoubleByteChars();
    std::u16string src, dst;
    std::string out;
    for (auto _ : state) {
        out.clear();
        ByBlocks(bytes, block, [&](std::string_view part) {
            src.clear();
            DecodeCp932Append(part, src);
            dst.resize(src.size());
            char16_t* d = dst.data();
            std::size_t doubles = 0;
            for (const char16_t c : src) {
                doubles += doubleByte.Contains(c);
                *d++ = c;
            }
            benchmark::DoNotOptimize(doubles);
            EncodeCp932Append(dst, out);
        });
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, bytes.size());
}

// Bytes in, bytes out with the engine, into reused buffers.
void BM_Pipeline(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    const auto dic = std::make_shared<const Dictionary>(Rows(static_cast<int>(state.range(1))));
    const auto block = static_cast<std::size_t>(state.range(2));
    std::u16string src, dst;
    std::string out;
    for (auto _ : state) {
        out.clear();
        ByBlocks(bytes, block, [&](std::string_view part) {
            src.clear();
            DecodeCp932Append(part, src);
            dst.clear();
            ConvertTextAppend(*dic, src, dst);
            EncodeCp932Append(dst, out);
        });
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, bytes.size());
}

// Bytes in, bytes out scanned as they lie, with no codec at all: what a
// Shift_JIS text written back as Shift_JIS costs.
void BM_Cp932Bytes(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    const auto dic = std::make_shared<const Dictionary>(Rows(static_cast<int>(state.range(1))));
    const auto block = static_cast<std::size_t>(state.range(2));
    if (!dic->Cp932Index().Usable()) state.SkipWithError("dictionary not served as bytes");
    std::string out;
    for (auto _ : state) {
        out.clear();
        ByBlocks(bytes, block, [&](std::string_view part) {
            ConvertCp932Until(dic->Cp932Index(), part, part.size(), out);
        });
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, bytes.size());
}

// The same with a fresh buffer for every stage, as the window converts.
void BM_PipelineFreshBuffers(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    const auto dic = std::make_shared<const Dictionary>(Rows(static_cast<int>(state.range(1))));
    for (auto _ : state) {
        ConversionEngine engine(dic, DecodeCp932(bytes));
        engine.RunToEnd();
        benchmark::DoNotOptimize(EncodeCp932(engine.TakeResult()));
    }
    SetCounters(state, bytes.size());
}

// Text in, text out: the engine without the codecs.
void BM_EngineOnly(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    const std::u16string text = DecodeCp932(bytes);
    const auto dic = std::make_shared<const Dictionary>(Rows(static_cast<int>(state.range(1))));
    for (auto _ : state) benchmark::DoNotOptimize(ConvertText(dic, text));
    SetCounters(state, bytes.size());
}

void BM_Decode(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    std::u16string out;
    for (auto _ : state) {
        out.clear();
        DecodeCp932Append(bytes, out);
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, bytes.size());
}

void BM_Encode(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    const std::u16string text = DecodeCp932(bytes);
    std::string out;
    for (auto _ : state) {
        out.clear();
        EncodeCp932Append(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, bytes.size());
}

void BM_LinearReference(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    const auto& rows = Rows(static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeCp932(test::LinearConvert(rows, DecodeCp932(bytes))));
    SetCounters(state, bytes.size());
}

// What start-up pays for the index over the rows.
void BM_IndexBuild(benchmark::State& state) {
    const auto& rows = Rows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PrefixIndex(rows));
    state.counters["rows"] = static_cast<double>(rows.size());
}

// The same for the index over code page 932 bytes, dialect texts encoded.
void BM_Cp932IndexBuild(benchmark::State& state) {
    const auto& rows = Rows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Cp932PrefixIndex(rows));
    state.counters["rows"] = static_cast<double>(rows.size());
}

// Start-up: the shipped file's bytes to a dictionary ready to convert with.
void BM_ParseShippedDictionary(benchmark::State& state) {
    const std::string bytes = ShippedBytes();
    for (auto _ : state) benchmark::DoNotOptimize(ParseDictionary(bytes, "広島弁.dic"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Start-up with the compiled image in the cache: the key taken over the
// shipped file's bytes, and the image checked and read.
void BM_KeyShippedDictionary(benchmark::State& state) {
    const std::string bytes = ShippedBytes();
    for (auto _ : state) benchmark::DoNotOptimize(CompiledDictionary::KeyOf(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadCompiledImage(benchmark::State& state) {
    const std::string bytes = ShippedBytes();
    const Digest256 key = CompiledDictionary::KeyOf(bytes);
    const auto image = std::make_shared<const std::string>(
        CompiledDictionary::Write(*ParseDictionary(bytes, "広島弁.dic"), key));
    for (auto _ : state)
        benchmark::DoNotOptimize(CompiledDictionary::Read(image, *image, key, "広島弁.dic"));
    state.counters["image_KB"] = static_cast<double>(image->size()) / 1024.0;
}

// The worst cases for a longest source of n characters, on a text of one
// character over and over. Alone (0): the source agrees with the text in all
// but its last character, so each position compares n - 1 characters and
// finds nothing. Branching (1): a row for every length up to n, each ending
// in another character, so each position walks n - 1 nodes of the trie.
void BM_LongestSourceWorstCase(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<DicRow> rows = Rows(300);
    for (std::size_t k = state.range(1) ? 1 : n - 1; k < n; ++k)
        rows.push_back({std::u16string(k, u'あ') + u"い", u"x"});
    const auto dic = std::make_shared<const Dictionary>(std::move(rows));
    const std::u16string text(1 << 16, u'あ');
    for (auto _ : state) benchmark::DoNotOptimize(ConvertText(dic, text));
    state.counters["ns_per_char"] = benchmark::Counter(
        static_cast<double>(text.size()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

constexpr int64_t k1MB = 1 << 20, k10MB = 10 << 20, k256KB = 256 << 10;

constexpr int64_t kWhole = 0, kBlock = 1 << 20;

// Text bytes and block size; pipeline rows: text bytes, rows (300: a sample of
// the shipped dictionary, 0: all of it, 10000: synthetic) and block size.
BENCHMARK(BM_CopyFloor)
    ->Args({k1MB, kWhole})
    ->Args({k10MB, kWhole})
    ->Args({k10MB, kBlock})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pipeline)
    ->Args({k1MB, 300, kWhole})
    ->Args({k10MB, 300, kWhole})
    ->Args({k10MB, 0, kWhole})
    ->Args({k10MB, 10000, kWhole})
    ->Args({k10MB, 300, kBlock})
    ->Args({k10MB, 0, kBlock})
    ->Args({k10MB, 10000, kBlock})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp932Bytes)
    ->Args({k10MB, 300, kWhole})
    ->Args({k10MB, 0, kWhole})
    ->Args({k10MB, 10000, kWhole})
    ->Args({k10MB, 0, kBlock})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PipelineFreshBuffers)
    ->Args({k10MB, 300})
    ->Args({k10MB, 0})
    ->Args({k10MB, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOnly)
    ->Args({k10MB, 300})
    ->Args({k10MB, 10000})
    ->Args({k10MB, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Arg(k10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Arg(k10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearReference)
    ->Args({k256KB, 300})
    ->Args({k256KB, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_IndexBuild)->Arg(300)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cp932IndexBuild)->Arg(300)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseShippedDictionary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyShippedDictionary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCompiledImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongestSourceWorstCase)
    ->ArgsProduct({{4, 16, 64, 256, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorivant::bench

BENCHMARK_MAIN();
