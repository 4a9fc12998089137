// The push-style converter must give what converting the whole input at once
// gives, however the input is cut into the pieces it is fed.
#include <gtest/gtest.h>

#include <optional>

#include "core/codecs/TextEncoding.h"
#include "core/engine/ConversionEngine.h"
#include "core/stream/StreamConverter.h"
#include "core/stream/StreamDecoder.h"
#include "tests/support/DetectionCases.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::U;

// Parsed on the first call and kept for the whole run, so it outlives the converters that are
// given a reference to it. だから stands before だ, so a piece that ends after だ leaves the choice of
// row open until more input comes. The emoji in the ね row cannot be written in CP932 and gives the
// unmappable count something to count.
const DictionaryPtr& Dic() {
    static const DictionaryPtr dic = ParseDictionary(
        "だから,じゃけぇ\r\nとても,ぶち\r\n寒い日,さぶい日\r\nね,のう😀\r\nだ,じゃ\r\n", "t.dic");
    return dic;
}

// The mark is cut off before decoding and put back after encoding, so it takes no part in the
// conversion.
std::string Whole(const std::string& bytes, TextEncoding encoding, std::size_t* unmappable) {
    const std::u16string text = DecodeText(bytes.substr(BomLength(encoding)), encoding);
    return std::string(ByteOrderMark(encoding)) +
           EncodeText(ConvertText(Dic(), text), encoding, unmappable);
}

// Feeds bytes in pieces of piece bytes.
StreamResult Fed(const std::string& bytes, std::size_t piece, std::optional<TextEncoding> force,
                 std::string& out) {
    StreamConverter converter(*Dic(), force);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        if (!converter.Feed(std::string_view(bytes).substr(at, piece), out)) break;
    // Called after a refusal as well, since the status comes from here; after complete input it
    // can still write what was held back.
    return converter.Finish(out);
}

TEST(StreamConverter, EveryPieceSizeGivesTheWholeTextInTheEncodingItDetects) {
    std::string sample = "今日はとても寒い日だから\r\nね😀ね\rABCｱｲ\n";
    // The thirty repeats add 300 characters, so pieces of 333 bytes still cut the text in every
    // encoding, while 100000 takes it in one.
    for (int i = 0; i < 30; ++i) sample += "だからとても寒い日ね";
    for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8, TextEncoding::Utf8Bom,
                                  TextEncoding::Utf16LeBom, TextEncoding::Utf16BeBom}) {
        const std::string input =
            std::string(ByteOrderMark(encoding)) + EncodeText(U(sample), encoding);
        // In CP932 the sample's own emoji is already lost when the input is built, so the count
        // comes from the emoji that the ね row inserts. The Unicode encodings can hold every
        // character here and give 0.
        std::size_t lost = 0;
        const std::string expected = Whole(input, encoding, &lost);
        for (std::size_t piece : {1, 2, 3, 5, 7, 16, 333, 100000}) {
            std::string out;
            const StreamResult r = Fed(input, piece, std::nullopt, out);
            ASSERT_EQ(r.status, StreamResult::Status::Ok) << EncodingName(encoding) << piece;
            EXPECT_EQ(r.encoding, encoding) << piece;
            // Comparing inside EXPECT_TRUE keeps a failure from printing both texts in full.
            EXPECT_TRUE(out == expected) << EncodingName(encoding) << " piece " << piece;
            EXPECT_EQ(r.unmappable, lost) << EncodingName(encoding);
        }
    }
}

// The table every front end is tested on, fed in pieces of every size.
TEST(StreamConverter, DetectsAsTheTableSaysWhateverThePieces) {
    for (const test::DetectionCase& c : test::DetectionCases()) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
            // Feeding one byte at a time would take more than 100000 calls for each of these, so
            // they get only the larger pieces.
            if (piece == 1 && c.bytes.size() > 100000) continue;
            StreamDecoder decoder(std::nullopt);
            std::u16string text;
            bool fed = true;
            for (std::size_t at = 0; fed && at < c.bytes.size(); at += piece)
                fed = decoder.Feed(std::string_view(c.bytes).substr(at, piece),
                                   at + piece >= c.bytes.size(), text);
            // Empty input never enters the loop, so the decoder gets one empty last piece to
            // settle the encoding.
            if (fed && c.bytes.empty()) fed = decoder.Feed({}, true, text);
            if (c.Refused()) {
                EXPECT_FALSE(fed) << c.name << " " << piece;
                EXPECT_EQ(decoder.Unread(), c.RefusedName()) << c.name << " " << piece;
                // The converter writes the ASCII before it, and stops.
                std::string out;
                const StreamResult r = Fed(c.bytes, piece, std::nullopt, out);
                EXPECT_EQ(r.status, StreamResult::Status::Undecodable) << c.name << " " << piece;
                EXPECT_EQ(r.unread, c.RefusedName()) << c.name << " " << piece;
                // badByte is 1-based, so badByte - 1 bytes come before it. They are ASCII, which
                // begins no row, so they come out unchanged.
                EXPECT_EQ(out, c.bytes.substr(0, r.badByte - 1)) << c.name << " " << piece;
            } else {
                EXPECT_EQ(EncodingName(decoder.Encoding()), c.expected) << c.name << " " << piece;
                EXPECT_TRUE(decoder.Unread().empty()) << c.name;
            }
        }
    }
}

TEST(StreamConverter, StopsAtAnUndecodableByteHavingWrittenWhatCameBefore) {
    const std::string lines = test::Sjis("とても\r\nだから\r\n");
    for (std::size_t piece : {1, 4, 1000}) {
        std::string out;
        // The encoding is forced, so the bad bytes cannot sway the detection.
        StreamConverter converter(*Dic(), TextEncoding::Cp932);
        for (std::size_t at = 0; at < lines.size(); at += piece)
            converter.Feed(std::string_view(lines).substr(at, piece), out);
        // 0x81 needs a trail byte and 0x20 is none. The refusal may come with this piece or with
        // the next, so only both calls succeeding would be wrong.
        EXPECT_FALSE(converter.Feed("\x81\x20", out) && converter.Feed("tail", out));
        EXPECT_FALSE(converter.Feed(test::Sjis("だ"), out));  // nothing more is taken
        const StreamResult r = converter.Finish(out);
        EXPECT_EQ(r.status, StreamResult::Status::Undecodable);
        // The position is 1-based and names the lead byte 0x81, not the 0x20 after it.
        EXPECT_EQ(r.badByte, lines.size() + 1);
        EXPECT_EQ(out, test::Sjis("ぶち\r\nじゃけぇ\r\n")) << piece;
    }
}

TEST(StreamConverter, AForcedEncodingReadsAByteOrderMarkAsACharacter) {
    const std::string input = "\xEF\xBB\xBF" + std::string("とても");
    std::string out;
    // Pieces of two bytes split the three-byte mark, which must still come out whole, and the row
    // right behind it must match.
    EXPECT_EQ(Fed(input, 2, TextEncoding::Utf8, out).status, StreamResult::Status::Ok);
    EXPECT_EQ(out, "\xEF\xBB\xBF" + std::string("ぶち"));
    std::string empty;
    // With empty input Feed is not called at all, so Finish alone has to report Ok and write
    // nothing.
    EXPECT_EQ(Fed("", 1, std::nullopt, empty).status, StreamResult::Status::Ok);
    EXPECT_EQ(empty, "");
}

}  // namespace
}  // namespace sorivant
