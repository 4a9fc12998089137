// The engine against the cost of merely touching every character, and
// against the plain row-by-row scan it replaces.
#include <benchmark/benchmark.h>

#include <map>

#include "bench/BenchText.h"
#include "core/ConversionEngine.h"
#include "core/Cp932.h"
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

// Decode, test every unit, copy, encode: what any conversion must at least do.
void BM_CopyFloor(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::u16string src = DecodeCp932(bytes);
        std::u16string dst;
        dst.reserve(src.size() + src.size() / 8);
        std::size_t doubles = 0;
        for (char16_t c : src) {
            doubles += IsDoubleByteChar(c);
            dst.push_back(c);
        }
        benchmark::DoNotOptimize(doubles);
        benchmark::DoNotOptimize(EncodeCp932(dst));
    }
    SetCounters(state, bytes.size());
}

void BM_Engine(benchmark::State& state) {
    const std::string& bytes = Text(static_cast<std::size_t>(state.range(0)));
    const auto dic = std::make_shared<const Dictionary>(Rows(static_cast<int>(state.range(1))));
    for (auto _ : state) {
        ConversionEngine engine(dic, DecodeCp932(bytes));
        engine.RunToEnd();
        benchmark::DoNotOptimize(EncodeCp932(engine.TakeResult()));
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

constexpr int64_t k1MB = 1 << 20, k10MB = 10 << 20, k256KB = 256 << 10;

BENCHMARK(BM_CopyFloor)->Arg(k256KB)->Arg(k1MB)->Arg(k10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)
    ->Args({k256KB, 300})
    ->Args({k1MB, 300})
    ->Args({k10MB, 300})
    ->Args({k256KB, 10000})
    ->Args({k1MB, 10000})
    ->Args({k10MB, 10000})
    ->Args({k1MB, 0})
    ->Args({k10MB, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearReference)
    ->Args({k256KB, 300})
    ->Args({k256KB, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace sorivant::bench

BENCHMARK_MAIN();
