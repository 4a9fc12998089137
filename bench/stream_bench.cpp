// The command line's block-by-block conversion: throughput, and the peak
// memory that must not grow with the input; Shift_JIS taken as its bytes
// beside the same stream decoded and encoded again; and what a run pays
// before its first byte, on a file of one line.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

#include "bench/BenchText.h"
#include "core/codecs/Cp932.h"
#include "core/stream/ByteStreams.h"
#include "core/stream/TextStep.h"
#include "lib/Conversion.h"
#include "lib/DictionaryFiles.h"
#include "lib/StreamPump.h"

namespace sorivant::bench {
namespace {

// The same megabyte again and again, so the input itself costs no memory.
class RepeatingSource : public ByteSource {
  public:
    RepeatingSource(const std::string& unit, std::size_t total) : unit_(unit), left_(total) {}
    bool Read(char* data, std::size_t size, std::size_t& got, int*) override {
        got = 0;
        while (got < size && left_ > 0) {
            const std::size_t n = std::min({size - got, left_, unit_.size() - at_});
            std::memcpy(data + got, unit_.data() + at_, n);
            got += n;
            left_ -= n;
            at_ = (at_ + n) % unit_.size();
        }
        return true;
    }

  private:
    const std::string& unit_;
    std::size_t left_;
    std::size_t at_ = 0;
};

class NullSink : public ByteSink {
  public:
    bool Write(const char*, std::size_t size, int*) override {
        written += size;
        return true;
    }
    bool Flush(int*) override { return true; }
    std::size_t written = 0;
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// range(0): megabytes streamed; range(1): 1 converts Shift_JIS as its bytes
// (the conversion itself), 0 through the decoded text (as any other step
// goes). Peak resident memory of the whole process is reported; it must come
// out the same for 10 MB and 100 MB.
void BM_StreamShippedDictionary(benchmark::State& state) {
    static const std::string unit = MakeText(std::size_t{1} << 20);
    static const auto dic = std::make_shared<const Dictionary>(ShippedRows(Dictionary::kMaxRows));
    const std::size_t total = static_cast<std::size_t>(state.range(0)) << 20;
    const bool asBytes = state.range(1) != 0;
    for (auto _ : state) {
        RepeatingSource in(unit, total);
        NullSink out;
        ConvertStep step(*dic);
        const auto r = asBytes ? lib::ConvertStream(*dic, in, out, TextEncoding::Cp932)
                               : lib::TransformStream(*dic, step, in, out, TextEncoding::Cp932);
        if (r.status != StreamResult::Status::Ok) state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(out.written);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
    state.counters["peak_MB"] = PeakMegabytes();
}
// Real time: the stream converts on several threads (run it under
// `taskset -c N` for the one-processor figure, where it uses none).
BENCHMARK(BM_StreamShippedDictionary)
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({10, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A run's fixed cost: the shipped dictionary read from its file, and a line
// converted through the stream, detection included.
void BM_StartUpOneLine(benchmark::State& state) {
    const std::string line = EncodeCp932(u"今日はとても寒いから、早く帰ろう。\n");
    for (auto _ : state) {
        const DictionaryPtr dic = LoadDictionaryFile(ShippedPath());
        StringSource in(line);
        std::string bytes;
        StringSink out(bytes);
        benchmark::DoNotOptimize(lib::ConvertStream(*dic, in, out, std::nullopt));
    }
}
BENCHMARK(BM_StartUpOneLine)->Unit(benchmark::kMillisecond);

// The same with the conversion that reads words, the default: the shipped
// dictionary as the programs load it, with its row map, MeCab reading every
// line on the pump's converting threads. The bar is 50 MB/s for 100 MB, with
// the same peak memory as for 10 MB.
void BM_StreamReadingWords(benchmark::State& state) {
    static const std::string unit = MakeText(std::size_t{1} << 20);
    static const lib::ConversionPtr conversion = [] {
        const DictionaryPtr dic = LoadDictionaryFile(ShippedPath());
        return std::make_shared<const lib::Conversion>(
            dic, RowMapBeside(ShippedPath(), dic->DicCount()), lib::ConversionMode::ReadsWords);
    }();
    const std::size_t total = static_cast<std::size_t>(state.range(0)) << 20;
    for (auto _ : state) {
        RepeatingSource in(unit, total);
        NullSink out;
        lib::ConversionStep step(conversion);
        const auto r = lib::TransformStream(*conversion->Dic(), step, in, out, TextEncoding::Cp932);
        if (r.status != StreamResult::Status::Ok) state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(out.written);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_StreamReadingWords)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sorivant::bench

BENCHMARK_MAIN();
