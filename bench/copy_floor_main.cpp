// The floor for a whole sorivant-convert run: standard input to standard
// output in the same 1 MB blocks, with the same decode, double-byte test and
// encode, but a plain copy where the engine would look rows up.
//   sorivant-copy-floor < in.txt > out.txt
#include <cstdio>
#include <string>

#include "core/codecs/Cp932.h"

int main() {
    using namespace sorivant;
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::string bytes(kBlock, '\0');
    std::size_t carried = 0;
    std::u16string text, copied;
    std::string out;
    const DoubleByteTable& doubleByte = DoubleByteChars();
    std::size_t doubleByteCount = 0;
    for (;;) {
        const std::size_t got = std::fread(bytes.data() + carried, 1, kBlock - carried, stdin);
        const std::size_t have = carried + got;
        const bool last = got == 0;
        text.clear();
        const std::size_t used = last ? (DecodeCp932Append({bytes.data(), have}, text), have)
                                      : DecodeCp932WholeChars({bytes.data(), have}, text);
        copied.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            doubleByteCount += doubleByte.Contains(text[i]);
            copied[i] = text[i];
        }
        out.clear();
        EncodeCp932Append(copied, out);
        std::fwrite(out.data(), 1, out.size(), stdout);
        carried = have - used;
        if (carried) bytes[0] = bytes[used];
        if (last) break;
    }
    std::fprintf(stderr, "double-byte characters: %zu\n", doubleByteCount);
    return std::ferror(stdout) ? 1 : 0;
}
