// The block converters, threaded (the command line's) and push-style (the
// web page's), against converting the whole text at once: any bytes, any
// block size, forced or detected encoding, the conversion or --explain. Each
// must write exactly what the whole text gives (up to the first undecodable
// byte, then stop with its true offset), whatever the blocks, the threads,
// the surrogate pairs and CR LF that a cut falls between, and the ASCII
// before the first byte that decides.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/Explain.h"
#include "core/codecs/TextEncoding.h"
#include "core/engine/ConversionEngine.h"
#include "core/stream/StreamConverter.h"
#include "fuzz/FuzzSupport.h"
#include "lib/StreamPump.h"

using namespace sorivant;
using namespace sorivant::lib;
using namespace sorivant::fuzz;

namespace {

// In UTF-8; a ten-character source, a pair in a dialect text, rows that
// start on a half-width character (never used), a single comma last. No
// dialect text holds a character with two codes in code page 932: a row
// writes such a character with the input's code once the input has used it,
// which the whole-text oracle cannot follow.
const char kDictionary[] =
    "だから,じゃけぇ\r\n"
    "とても,ぶち\r\n"
    "寒い日,さぶい日\r\n"
    "あいうえおかきくけこ,十字\r\n"
    "ね,のう😀\r\n"
    "だ,じゃ\r\n"
    "ｱ,half\r\n"
    "😀,絵\r\n"
    "≒,ニアリー\r\n"
    ",\r\n";

const DictionaryPtr& DicPtr() {
    static const DictionaryPtr dic = ParseDictionary(kDictionary, "fuzz.dic");
    return dic;
}
const Dictionary& Dic() { return *DicPtr(); }

struct Whole {
    std::string bytes;
    StreamResult::Status status = StreamResult::Status::Ok;
    std::size_t badByte = 0;
    TextEncoding encoding = TextEncoding::Cp932;
    std::size_t unmappable = 0;
};

// The whole input at once: detected (or forced), decoded up to its first bad
// byte, converted or explained, encoded with the input's own codes.
Whole WholeText(std::string_view input, std::optional<TextEncoding> force, bool explain) {
    Whole w;
    // What no front end reads stops the stream where it shows, as a bad byte.
    const auto unread = force ? std::nullopt : FindUnreadEncoding(input);
    w.encoding = force ? *force : unread ? TextEncoding::Cp932 : DetectEncoding(input);
    const std::string_view mark = force || unread ? std::string_view() : ByteOrderMark(w.encoding);
    std::string_view body = input.substr(mark.size());
    DecodeProblems problems;
    DecodeTextBody(body, w.encoding, &problems, mark.size());
    if (unread) {
        problems.offsets = {unread->offset};
    }
    if (!problems.empty()) {
        w.status = StreamResult::Status::Undecodable;
        w.badByte = problems.offsets.front() + 1;
        body = body.substr(0, problems.offsets.front() - mark.size());
    }
    // The body only: a forced encoding reads a byte order mark as a character.
    Cp932Choices choices;
    std::u16string text;
    DecodeTextAppend(body, w.encoding, text, nullptr, 0, &choices);
    std::u16string out;
    if (explain) {
        ExplainStep step(Dic());
        step.Step(text, text.size(), out);
        if (problems.empty()) step.Finish(out);
    } else {
        out = ConvertText(DicPtr(), text);
    }
    w.bytes = std::string(mark);
    EncodeTextAppend(out, w.encoding, w.bytes, &w.unmappable, &choices);
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const std::uint8_t shape = data[1];
    std::string input(Bytes(data + 2, size - 2));
    // Now and then the input over and over, past the size that is converted
    // in parts on several threads.
    if (shape >= 0xF0 && !input.empty()) {
        const std::string once = input;
        while (input.size() < 300 * 1024) input += once;
    }
    static constexpr std::size_t kBlocks[] = {1, 2, 3, 4, 5, 7, 8, 16, 64, 4096, kBlockBytes};
    // Tiny blocks over a long input only take time.
    const std::size_t block = std::max(kBlocks[(shape & 0x0F) % std::size(kBlocks)],
                                       input.size() > 64 * 1024 ? std::size_t{4096} : 1);
    std::optional<TextEncoding> force;
    switch (flags & 7) {
        case 1:
            force = TextEncoding::Cp932;
            break;
        case 2:
            force = TextEncoding::Utf8;
            break;
        case 3:
            force = TextEncoding::Utf16LeBom;
            break;
        default:
            break;
    }
    const bool explain = flags & 8;

    const Whole expected = WholeText(input, force, explain);
    StringSource in(input);
    std::string bytes;
    StringSink out(bytes);
    ExplainStep explainStep(Dic());
    ConvertStep convertStep(Dic());
    TextStep& step = explain ? static_cast<TextStep&>(explainStep) : convertStep;
    const StreamResult r = TransformStream(Dic(), step, in, out, force, block);
    FUZZ_CHECK(r.status == expected.status);
    FUZZ_CHECK(r.badByte == expected.badByte);
    FUZZ_CHECK(r.encoding == expected.encoding);
    FUZZ_CHECK(bytes == expected.bytes);
    FUZZ_CHECK(r.unmappable == expected.unmappable);

    ExplainStep pushExplain(Dic());
    ConvertStep pushConvert(Dic());
    StreamConverter push(Dic(), explain ? static_cast<TextStep&>(pushExplain) : pushConvert, force);
    std::string pushed;
    for (std::size_t at = 0; at < input.size(); at += block)
        if (!push.Feed(std::string_view(input).substr(at, block), pushed)) break;
    const StreamResult p = push.Finish(pushed);
    FUZZ_CHECK(p.status == expected.status);
    FUZZ_CHECK(p.badByte == expected.badByte);
    FUZZ_CHECK(p.encoding == expected.encoding);
    FUZZ_CHECK(pushed == expected.bytes);
    FUZZ_CHECK(p.unmappable == expected.unmappable);
    if (explain) return 0;

    // The conversion itself, which takes code page 932 as its bytes: the same
    // bytes, except that each duplicate code stays as the input had it.
    FUZZ_CHECK(Dic().Cp932Index().Usable());
    const bool mixes = expected.encoding == TextEncoding::Cp932 && MixesCodes(input);
    auto same = [&](const StreamResult& result, const std::string& got) {
        FUZZ_CHECK(result.status == expected.status);
        FUZZ_CHECK(result.badByte == expected.badByte);
        FUZZ_CHECK(result.encoding == expected.encoding);
        FUZZ_CHECK(result.unmappable == expected.unmappable);
        FUZZ_CHECK(mixes ? DecodeCp932(got) == DecodeCp932(expected.bytes) : got == expected.bytes);
    };
    StringSource again(input);
    std::string converted;
    StringSink convertedOut(converted);
    same(ConvertStream(Dic(), again, convertedOut, force, block), converted);
    StreamConverter pushBytes(Dic(), force);
    std::string pushedBytes;
    for (std::size_t at = 0; at < input.size(); at += block)
        if (!pushBytes.Feed(std::string_view(input).substr(at, block), pushedBytes)) break;
    same(pushBytes.Finish(pushedBytes), pushedBytes);
    return 0;
}
