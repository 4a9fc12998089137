// Decoding a text that is damaged throughout: code page 932 bytes behind a
// UTF-8 byte order mark, as an editor that adds the mark may leave a file.
// Every lead byte starts a damaged sequence, so the cost of each shows; it
// should grow with the length of the text, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "core/codecs/TextEncoding.h"

namespace sorivant::bench {
namespace {

void BM_DecodeDamagedUtf8(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::string bytes = "\xEF\xBB\xBF";
    while (bytes.size() + 2 <= size) bytes += "\x82\xA0";  // あ in code page 932
    for (auto _ : state) benchmark::DoNotOptimize(DecodeText(bytes, TextEncoding::Utf8Bom));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_DecodeDamagedUtf8)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace sorivant::bench
