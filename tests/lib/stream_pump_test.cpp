// The block-by-block conversion must write exactly what converting the whole
// text at once writes, wherever the blocks happen to be cut.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "cli/Explain.h"
#include "core/codecs/TextEncoding.h"
#include "core/engine/ConversionEngine.h"
#include "core/stream/StreamConverter.h"
#include "lib/StreamPump.h"
#include "tests/support/TestText.h"

namespace sorivant::lib {
namespace {

using test::U;

// Stands in for an input file and hands out data_ in order. A Read that succeeds with got at 0
// marks the end; a Read that returns false is an error, so the two stay distinct.
class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string data, std::size_t failAt = std::string::npos)
        : data_(std::move(data)), failAt_(failAt) {}
    bool Read(char* out, std::size_t size, std::size_t& got, int* error) override {
        // The limit is tested only when a call begins, so a read that starts before failAt_ may
        // run past it. With failAt 500 and reads of 100 bytes, five succeed and the sixth fails.
        // The default of npos is never reached.
        if (pos_ >= failAt_) {
            *error = EIO;
            return false;
        }
        // pos_ only grows by what was copied, so it never passes data_.size() and the subtraction
        // cannot wrap. The last read may be short, and reads after it give 0.
        got = std::min(size, data_.size() - pos_);
        std::memcpy(out, data_.data() + pos_, got);
        pos_ += got;
        return true;
    }

  private:
    std::string data_;
    std::size_t pos_ = 0;
    std::size_t failAt_;
};

// Collects what is written and can act as a disk of limited size. The tests compare bytes with the
// expected output, and use writes to see whether output came in pieces or all at once.
class MemorySink : public ByteSink {
  public:
    explicit MemorySink(std::size_t room = std::string::npos) : room_(room) {}
    bool Write(const char* data, std::size_t size, int* error) override {
        // A write is taken whole or refused whole, so bytes never grows beyond room_ and this
        // subtraction cannot wrap. Comparing the remaining room also avoids a sum that could
        // overflow when room_ is npos.
        if (size > room_ - bytes.size()) {
            *error = ENOSPC;
            return false;
        }
        bytes.append(data, size);
        // Only accepted writes are counted; a refused one returns before this.
        ++writes;
        return true;
    }
    bool Flush(int*) override { return true; }
    std::string bytes;
    int writes = 0;

  private:
    std::size_t room_;
};

// In UTF-8 so that a row can hold a character code page 932 lacks.
const std::string kDictionary =
    "だから,じゃけぇ\r\n"
    "とても,ぶち\r\n"
    "寒い日,さぶい日\r\n"
    "あいうえおかきくけこ,十字\r\n"
    "ね,のう😀\r\n"
    "だ,じゃ\r\n";

// Double-byte characters, CR LF, a lone CR, a surrogate pair, half-width
// kana, a ten-character source, and a long line without a line end whose
// matches straddle any cut.
std::string Sample() {
    // The second line holds the ten-character source once and then its first nine characters, a
    // near match that has to be given up when the CR arrives.
    std::string s =
        "今日はとても寒い日だから\r\n"
        "あいうえおかきくけこあいうえおかきくけ\r"
        "ね😀ね\n"
        "\r\n";
    // Twenty repeats without a line end put four sources directly next to each other, then ASCII
    // and half-width kana, so single-byte and double-byte codes alternate in code page 932.
    for (int i = 0; i < 20; ++i) s += "だからとてもあいうえおかきくけこねABCｱｲ";
    return s + "\r\nおわり";
}

DictionaryPtr Dic() { return ParseDictionary(kDictionary, "t.dic"); }

// The reference result: decode, convert and encode in one go, without ConvertStream. Tests compare
// the stream's bytes with this, so both sides must be given the same encoding. unmappable may stay
// null when the count is not needed.
std::string Whole(const DictionaryPtr& dic, const std::string& bytes, TextEncoding encoding,
                  std::size_t* unmappable = nullptr) {
    return EncodeText(ConvertText(dic, DecodeText(bytes, encoding)), encoding, unmappable);
}

TEST(StreamConvert, EveryBlockSizeWritesWhatTheWholeTextGives) {
    const DictionaryPtr dic = Dic();
    for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8}) {
        // Code page 932 has no code for the emoji, so the sample's own one is already gone from
        // this input. What the conversion loses later is counted separately.
        const std::string input = EncodeText(U(Sample()), encoding);
        std::size_t lost = 0;
        const std::string expected = Whole(dic, input, encoding, &lost);
        ASSERT_NE(expected, input);  // the sample does exercise the dictionary
        // The loss comes from the row that turns ね into のう😀: its emoji has no code in code page
        // 932, while UTF-8 can write it.
        EXPECT_EQ(lost != 0, encoding == TextEncoding::Cp932);
        // Size 1 cuts inside each multi-byte character, and the small odd sizes shift the cut from
        // one character to the next. In UTF-8 the sample is 1320 bytes, so 333 takes four reads
        // and 4096 holds it all in one.
        for (std::size_t block : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  12,
                                  13, 16, 17, 23, 31, 32, 33, 47, 64, 100, 333, 4096}) {
            MemorySource in(input);
            MemorySink out;
            const StreamResult r = ConvertStream(*dic, in, out, encoding, block);
            ASSERT_EQ(r.status, StreamResult::Status::Ok) << block;
            EXPECT_EQ(out.bytes, expected) << EncodingName(encoding) << " block " << block;
            EXPECT_EQ(r.unmappable, lost) << block;
        }
    }
}

TEST(StreamConvert, LargeBlocksConvertedInPartsGiveTheWholeText) {
    // Blocks this large are split at line ends and converted on several
    // threads; where line ends are scarce the parts must still join exactly.
    const DictionaryPtr dic = Dic();
    std::string manyLines, fewLines = "だから\r";
    // A third of the copies, 500 of 1500, end in a lone CR. The next copy begins with a kanji, so
    // that CR is never the first half of a CR LF.
    for (int i = 0; i < 1500; ++i) manyLines += Sample() + (i % 3 ? "\r\n" : "\r");
    // After the one CR at the start come 420000 characters without a line end, 840000 bytes in
    // code page 932, so there is almost nowhere to split at a line.
    for (int i = 0; i < 60000; ++i) fewLines += "とても寒い日だ";
    for (const std::string& sample : {manyLines, fewLines}) {
        for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8}) {
            const std::string input = EncodeText(U(sample), encoding);
            // Guards the test itself: if kBlockBytes were raised far enough, the samples would no
            // longer be large for a block, and this fails instead of letting the test lose its
            // point.
            ASSERT_GT(input.size(), kBlockBytes / 2);
            std::size_t lost = 0;
            const std::string expected = Whole(dic, input, encoding, &lost);
            for (std::size_t block : {kBlockBytes / 4, kBlockBytes}) {
                MemorySource in(input);
                MemorySink out;
                const StreamResult r = ConvertStream(*dic, in, out, encoding, block);
                ASSERT_EQ(r.status, StreamResult::Status::Ok);
                // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of this
                // size.
                EXPECT_TRUE(out.bytes == expected) << EncodingName(encoding) << " " << block;
                EXPECT_EQ(r.unmappable, lost);
            }
        }
    }
}

// The first だ starts a match that runs across CR LF to か, giving X; the last two each give Y,
// since the だ after the second CR LF does not complete the long row. The result is あXらY, CR LF, Y.
TEST(StreamConvert, RowsHoldingLineEndsStillConvertExactly) {
    // Only rows built in memory can hold one; the cut then ignores line ends.
    const auto dic =
        std::make_shared<const Dictionary>(std::vector<DicRow>{{u"だ\r\nか", u"X"}, {u"だ", u"Y"}});
    const std::string input = EncodeText(u"あだ\r\nからだ\r\nだ", TextEncoding::Utf8);
    const std::string expected = Whole(dic, input, TextEncoding::Utf8);
    // The input is 22 bytes, so each size from 1 to 19 cuts it at least once.
    for (std::size_t block = 1; block < 20; ++block) {
        MemorySource in(input);
        MemorySink out;
        ConvertStream(*dic, in, out, TextEncoding::Utf8, block);
        EXPECT_EQ(out.bytes, expected) << block;
    }
}

// Passing nullopt asks for detection. Whole is then given the encoding that was expected, so a
// byte order mark has to be found, kept out of the matching and written back.
TEST(StreamConvert, DetectsFromTheFirstBlockAndWritesWhatItRead) {
    const DictionaryPtr dic = Dic();
    const std::u16string text = U(Sample());
    for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8, TextEncoding::Utf8Bom,
                                  TextEncoding::Utf16LeBom, TextEncoding::Utf16BeBom}) {
        const std::string input = EncodeText(text, encoding);
        for (std::size_t block : {std::size_t{64}, std::size_t{1000}, kBlockBytes}) {
            MemorySource in(input);
            MemorySink out;
            const StreamResult r = ConvertStream(*dic, in, out, std::nullopt, block);
            ASSERT_EQ(r.status, StreamResult::Status::Ok);
            // Checked apart from the bytes because it tells UTF-8 with a mark from UTF-8 without
            // one.
            EXPECT_EQ(r.encoding, encoding) << EncodingName(encoding) << " " << block;
            EXPECT_EQ(out.bytes, Whole(dic, input, encoding)) << EncodingName(encoding);
        }
    }
}

TEST(StreamConvert, ForcedEncodingReadsAByteOrderMarkAsText) {
    MemorySource in("\xEF\xBB\xBF" + std::string("とても"));
    MemorySink out;
    // The pointer returned by Dic() lives until the end of this full expression, so the dictionary
    // outlasts the call. Code that keeps a converter or step across statements holds dic in a
    // variable instead.
    ConvertStream(*Dic(), in, out, TextEncoding::Utf8);
    EXPECT_EQ(out.bytes, "\xEF\xBB\xBF" + std::string("ぶち"));
}

// The good part is 16 bytes, 6 + 2 + 6 + 2, so the bad byte is reported as 17: badByte counts from
// 1. With a block of 64 good and bad bytes arrive in the same read, and the good ones must still
// be converted and written.
TEST(StreamConvert, StopsAtTheFirstUndecodableByteNamingItsOffset) {
    const std::string good = test::Sjis("とても\r\nだから\r\n");
    const std::string input = good + "\xFD" + test::Sjis("とても");
    for (std::size_t block : {1, 3, 7, 64}) {
        MemorySource in(input);
        MemorySink out;
        const StreamResult r = ConvertStream(*Dic(), in, out, TextEncoding::Cp932, block);
        EXPECT_EQ(r.status, StreamResult::Status::Undecodable) << block;
        EXPECT_EQ(r.badByte, good.size() + 1) << block;
        // Everything before it is written, nothing after it.
        EXPECT_EQ(out.bytes, test::Sjis("ぶち\r\nじゃけぇ\r\n")) << block;
    }
    MemorySource in("ok\xE3\x81");  // cut short at the very end
    MemorySink out;
    // Nothing is wrong until the input ends with the character unfinished. The offset then names
    // its first byte, 3, not the end of the input.
    const StreamResult r = ConvertStream(*Dic(), in, out, TextEncoding::Utf8, 1);
    EXPECT_EQ(r.status, StreamResult::Status::Undecodable);
    EXPECT_EQ(r.badByte, 3u);
}

// What no front end reads stops the pump where it shows, in blocks of any
// size: the ASCII before it is written, nothing after it.
TEST(StreamConvert, StopsWhereAnEncodingNotReadShows) {
    // FF FE alone is also the UTF-16LE mark, so with blocks of 1 or 2 the answer has to wait for
    // the two zero bytes. The explicit length 8 keeps the zeros, at which the literal would
    // otherwise end. In the second case nine ASCII bytes come before the escape, so badByte is 10.
    const struct {
        std::string input;
        std::string_view unread;
        std::size_t at;  // 0-based
    } cases[] = {
        {std::string("\xFF\xFE\0\0\x42\x30\0\0", 8), "UTF-32LE", 0},
        {"Subject: \x1B$B$3$s\x1B(B\r\nmore\r\n", "ISO-2022-JP", 9},
    };
    for (const auto& c : cases) {
        for (std::size_t block : {1, 2, 7, 64}) {
            MemorySource in(c.input);
            MemorySink out;
            const StreamResult r = ConvertStream(*Dic(), in, out, std::nullopt, block);
            EXPECT_EQ(r.status, StreamResult::Status::Undecodable) << c.unread << " " << block;
            EXPECT_EQ(r.unread, c.unread) << block;
            EXPECT_EQ(r.badByte, c.at + 1) << c.unread << " " << block;
            // For the UTF-32 case at is 0, so not even the mark may be written.
            EXPECT_EQ(out.bytes, c.input.substr(0, c.at)) << c.unread << " " << block;
        }
    }
}

TEST(StreamConvert, WritesEverythingBeforeAnUndecodableByte) {
    struct Case {
        const char* what;
        std::string input;
        std::optional<TextEncoding> force;
        std::string written;
        std::size_t badByte;
    };
    const std::string lines = test::Sjis("とても\r\nだから\r\n寒い日\r\n");
    // Ends in だ, which is both a row of its own and the start of だから. The bad byte after it
    // settles the match as だ, giving じゃ, and the から beyond it must not be joined on.
    const std::string half = test::Sjis("とても\r\nだ");
    // The mark takes 2 bytes and the text 6, so the stray byte is number 9. No encoding is forced
    // for this case, since the mark names it.
    const std::string utf16 = EncodeText(u"とても", TextEncoding::Utf16LeBom);
    const Case cases[] = {
        {"three lines, then a bad pair", lines + "\x81\x20", TextEncoding::Cp932,
         test::Sjis("ぶち\r\nじゃけぇ\r\nさぶい日\r\n"), lines.size() + 1},
        {"in the middle of a line", half + "\xFD" + test::Sjis("から"), TextEncoding::Cp932,
         test::Sjis("ぶち\r\nじゃ"), half.size() + 1},
        {"UTF-16 of odd length", utf16 + "x", std::nullopt,
         EncodeText(u"ぶち", TextEncoding::Utf16LeBom), utf16.size() + 1},
        {"UTF-8 cut short", "とても\xE3\x81", TextEncoding::Utf8, "ぶち", 10},
    };
    for (const Case& c : cases) {
        for (std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{64}, kBlockBytes}) {
            MemorySource in(c.input);
            MemorySink out;
            const StreamResult r = ConvertStream(*Dic(), in, out, c.force, block);
            EXPECT_EQ(r.status, StreamResult::Status::Undecodable) << c.what << " " << block;
            EXPECT_EQ(r.badByte, c.badByte) << c.what << " " << block;
            EXPECT_EQ(out.bytes, c.written) << c.what << " " << block;
        }
    }
}

TEST(StreamConvert, AsciiDecidesNothingAndTheFirstBytesThatDoHold) {
    const DictionaryPtr dic = Dic();
    // Longer than two of the largest blocks, so detection sees whole reads of plain ASCII and must
    // stay undecided through them. The extra 17 bytes put the first telling character inside a
    // block of kBlockBytes, not at its edge.
    const std::string ascii(2 * kBlockBytes + 17, 'a');
    struct Case {
        const char* what;
        std::string input;
        TextEncoding encoding;
    };
    // With no byte to decide by, the last two cases report code page 932. The output is the same
    // either way, as ASCII has the same bytes in both encodings.
    const Case cases[] = {
        {"ASCII, then UTF-8", ascii + "\r\nとても寒い日だ\r\n", TextEncoding::Utf8},
        {"ASCII, then Shift_JIS", ascii + test::Sjis("\r\nとても寒い日だ\r\n"),
         TextEncoding::Cp932},
        {"ASCII alone", ascii, TextEncoding::Cp932},
        {"nothing", "", TextEncoding::Cp932},
    };
    for (const Case& c : cases) {
        for (std::size_t block : {std::size_t{4096}, kBlockBytes}) {
            MemorySource in(c.input);
            MemorySink out;
            const StreamResult r = ConvertStream(*dic, in, out, std::nullopt, block);
            ASSERT_EQ(r.status, StreamResult::Status::Ok) << c.what;
            EXPECT_EQ(r.encoding, c.encoding) << c.what << " " << block;
            EXPECT_TRUE(out.bytes == Whole(dic, c.input, c.encoding)) << c.what << " " << block;
        }
    }
}

TEST(StreamConvert, ALaterContradictionFailsAtItsTruePlace) {
    const DictionaryPtr dic = Dic();
    // Mostly UTF-8, one bad byte: UTF-8 is decided by the bytes before it.
    const std::string before = "今日はとても寒い日だから、早く帰ろう。";
    // The text before FF is 19 characters of 3 bytes, so the bad byte is number 58. Detection must
    // settle on UTF-8 and report the fault, not switch to another encoding because of it.
    const std::string input = before + "\xFF" + "とても寒い";
    // Shift_JIS decided in its first megabyte, contradicted far beyond it.
    std::string sjis;
    while (sjis.size() < 2 * kDetectionWindow) sjis += test::Sjis("とても寒い日だ\r\n");
    const std::string late = sjis + "\xFD" + test::Sjis("とても");
    for (std::size_t block : {std::size_t{7}, std::size_t{4096}, kBlockBytes}) {
        MemorySource in(input);
        MemorySink out;
        StreamResult r = ConvertStream(*dic, in, out, std::nullopt, block);
        EXPECT_EQ(r.encoding, TextEncoding::Utf8) << block;
        EXPECT_EQ(r.status, StreamResult::Status::Undecodable) << block;
        EXPECT_EQ(r.badByte, before.size() + 1) << block;
        EXPECT_EQ(out.bytes, Whole(dic, before, TextEncoding::Utf8)) << block;

        MemorySource lateIn(late);
        MemorySink lateOut;
        // The long input is run with 65536 in place of 7, which would need a read for each seven
        // bytes of more than two detection windows.
        r = ConvertStream(*dic, lateIn, lateOut, std::nullopt, block == 7 ? 65536 : block);
        EXPECT_EQ(r.encoding, TextEncoding::Cp932) << block;
        EXPECT_EQ(r.status, StreamResult::Status::Undecodable) << block;
        EXPECT_EQ(r.badByte, sjis.size() + 1) << block;
        EXPECT_TRUE(lateOut.bytes == Whole(dic, sjis, TextEncoding::Cp932)) << block;
    }
}

TEST(StreamConvert, CharactersNoRowTouchedKeepTheInputsCodes) {
    // 纊 as ED40 and ≒ as 8790, where Windows would write FA5C and 81E0.
    const std::string input = "\xED\x40\x87\x90" + test::Sjis("とても\r\n") + "\x87\x90\xED\x40";
    const std::string expected = "\xED\x40\x87\x90" + test::Sjis("ぶち\r\n") + "\x87\x90\xED\x40";
    for (std::size_t block : {1, 2, 3, 5, 64}) {
        // Run once with detection and once with the encoding forced, as the original codes must
        // survive on both paths.
        for (const std::optional<TextEncoding> force :
             {std::optional<TextEncoding>{}, std::optional{TextEncoding::Cp932}}) {
            MemorySource in(input);
            MemorySink out;
            const StreamResult r = ConvertStream(*Dic(), in, out, force, block);
            ASSERT_EQ(r.status, StreamResult::Status::Ok) << block;
            EXPECT_EQ(out.bytes, expected) << block;
        }
    }
}

TEST(StreamConvert, ACharacterWrittenWithTwoOfItsCodesKeepsEach) {
    // ≒ as 8790 and then as 81E0, left alone; a row still matches either.
    const DictionaryPtr dic = ParseDictionary(kDictionary + "≒だ,ニアリー\r\n", "t.dic");
    // An index that is not usable ends the test here, before the results below can be taken as
    // those of a dictionary that has one.
    ASSERT_TRUE(dic->Cp932Index().Usable());
    const std::string input = "\x87\x90" + test::Sjis("とても\r\n") + "\x81\xE0\x81\xE0" +
                              test::Sjis("だ") + "\x87\x90" + test::Sjis("だ");
    // The first ≒ is followed by と and the second by another ≒, so neither completes the row and
    // each keeps its own code. The third, 81E0, and the fourth, 8790, are both followed by だ and
    // become ニアリー.
    const std::string expected =
        "\x87\x90" + test::Sjis("ぶち\r\n") + "\x81\xE0" + test::Sjis("ニアリーニアリー");
    for (std::size_t block : {1, 2, 3, 5, 64}) {
        MemorySource in(input);
        MemorySink out;
        const StreamResult r = ConvertStream(*dic, in, out, std::nullopt, block);
        ASSERT_EQ(r.status, StreamResult::Status::Ok) << block;
        EXPECT_EQ(out.bytes, expected) << block;
        // The same input goes through the converter directly, with the caller pushing pieces
        // instead of a source being read. Feed adds to pushed, so one string gathers the whole
        // output. For the 20 bytes and a block of 3 that is seven calls, the last with 2 bytes.
        StreamConverter push(*dic);
        std::string pushed;
        for (std::size_t at = 0; at < input.size(); at += block)
            push.Feed(std::string_view(input).substr(at, block), pushed);
        // Must come after the last Feed: only now is it known that no further bytes can extend a
        // match or a character still held back.
        push.Finish(pushed);
        EXPECT_EQ(pushed, expected) << block;
    }
}

TEST(StreamConvert, ExplainStreamsAndListsWhatTheWholeTextGives) {
    const DictionaryPtr dic = Dic();
    const std::string sample = Sample() + "\r\nだから\rとても\r\n\r\nだ";
    for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8}) {
        const std::string input = EncodeText(U(sample), encoding);
        const std::string expected =
            EncodeText(ExplainText(*dic, DecodeText(input, encoding)), encoding);
        ASSERT_NE(expected.find(EncodeText(u"(8:1) 2行目: とても", encoding)), std::string::npos);
        for (std::size_t block : {1, 2, 3, 5, 7, 13, 31, 64, 333, 4096}) {
            MemorySource in(input);
            MemorySink out;
            // Made anew for each run, so that nothing counted in one run carries into the next.
            ExplainStep step(*dic);
            const StreamResult r = TransformStream(*dic, step, in, out, encoding, block);
            ASSERT_EQ(r.status, StreamResult::Status::Ok);
            EXPECT_TRUE(out.bytes == expected) << EncodingName(encoding) << " block " << block;
            // Written as it goes, not held until the end.
            if (block <= 64) {
                EXPECT_GT(out.writes, 3) << block;
            }
        }
    }
}

TEST(StreamConvert, ReportsReadAndWriteErrorsWithTheSystemsCode) {
    const std::string input = test::Sjis(std::string(1000, 'a') + "\r\nとても");
    // Reads of 100 bytes succeed up to offset 500 and the next one fails, well before the input's
    // end.
    MemorySource failing(input, 500);
    MemorySink out;
    StreamResult r = ConvertStream(*Dic(), failing, out, std::nullopt, 100);
    EXPECT_EQ(r.status, StreamResult::Status::ReadFailed);
    EXPECT_EQ(r.error, EIO);

    MemorySource in(input);
    // The converted text is over 1000 bytes, so a sink with room for 10 must refuse a write at
    // some point.
    MemorySink full(10);
    r = ConvertStream(*Dic(), in, full, std::nullopt, 100);
    EXPECT_EQ(r.status, StreamResult::Status::WriteFailed);
    EXPECT_EQ(r.error, ENOSPC);
}

TEST(StreamConvert, WritesEachBlockAsItIsDone) {
    std::string input;
    // Each line ends in 寒い, the start of the row 寒い日, so a possible match stays open until the CR
    // rules it out. Output must keep flowing all the same: 1200 bytes in blocks of 64 make 19
    // reads, and more than 10 writes are expected.
    for (int i = 0; i < 100; ++i) input += test::Sjis("とても寒い\r\n");
    MemorySource in(input);
    MemorySink out;
    ConvertStream(*Dic(), in, out, TextEncoding::Cp932, 64);
    EXPECT_GT(out.writes, 10);
    EXPECT_EQ(out.bytes, Whole(Dic(), input, TextEncoding::Cp932));
}

}  // namespace
}  // namespace sorivant::lib
