// The public library's conversion, the figure the Python module is held to:
// Dictionary::Convert on a text of about 10 MB (UTF-8), as UTF-16 in and out.
// SORIVANT_BENCH_TEXT names a UTF-8 file to use instead of the generated text,
// so bench/python_api_bench.py can time both on the same one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bench/BenchText.h"
#include "core/codecs/Cp932.h"
#include "core/codecs/Utf8.h"
#include "sorivant/sorivant.h"

namespace {

std::u16string Text() {
    if (const char* file = std::getenv("SORIVANT_BENCH_TEXT")) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        return sorivant::DecodeUtf8(bytes).value();
    }
    return sorivant::DecodeCp932(sorivant::bench::MakeText(10 << 20));
}

void BM_ApiConvertUtf16(benchmark::State& state) {
    const sorivant::api::Dictionary dic(sorivant::bench::ShippedPath());
    const std::u16string text = Text();
    for (auto _ : state) benchmark::DoNotOptimize(dic.Convert(std::u16string_view(text)));
    state.counters["chars"] = static_cast<double>(text.size());
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * sorivant::EncodeUtf8(text).size()));
}
BENCHMARK(BM_ApiConvertUtf16)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ApiConvertUtf8(benchmark::State& state) {
    const sorivant::api::Dictionary dic(sorivant::bench::ShippedPath());
    const std::string text = sorivant::EncodeUtf8(Text());
    for (auto _ : state) benchmark::DoNotOptimize(dic.Convert(std::string_view(text)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ApiConvertUtf8)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
