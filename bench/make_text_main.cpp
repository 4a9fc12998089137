// Writes the benchmarks' code page 932 text to standard output, for timing
// whole runs of sorivant-convert on a file.
//   sorivant-bench-text MEGABYTES > in.txt
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchText.h"

int main(int argc, char** argv) {
    const long megabytes = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (megabytes <= 0) {
        std::fputs("usage: sorivant-bench-text MEGABYTES > file\n", stderr);
        return 2;
    }
    const std::string text = sorivant::bench::MakeText(static_cast<std::size_t>(megabytes) << 20);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
