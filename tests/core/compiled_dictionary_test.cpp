// The compiled dictionary: an image read back is the dictionary it was made
// of, and an image that is not whole and exactly as written is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/codecs/Cp932.h"
#include "core/dictionary/Blake2b.h"
#include "core/dictionary/CompiledDictionary.h"
#include "core/engine/ConversionEngine.h"
#include "core/engine/Cp932Conversion.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;

// Lower-case, high half of each byte first, to match the digests written out below.
std::string Hex(const Digest256& d) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (const std::uint8_t b : d) s += kHex[b >> 4], s += kHex[b & 15];
    return s;
}

TEST(Blake2b256, KnownDigestsWholeAndInPieces) {
    // Bytes i * 7 for i below n; the lengths straddle the 128-byte block.
    struct {
        std::size_t n;
        const char* digest;
    } cases[] = {
        {0, "0e5751c026e543b2e8ab2eb06099daa1d1e5df47778f7787faab45cdf12fe3a8"},
        {3, "b316f3683ac87007461037a8ff6547de35618800044bb3a4e98b3560c92c3794"},
        {127, "4ff62e7c4c43fe101a078479c48836be4907d9d498dcc577ca89d694b2c11f9b"},
        {128, "14696d2a98d9f8a280da8b132b1045b345e1033759c6b02fcc4ee885c8ae7c37"},
        {129, "3934215260b1039be9d9d2b073b059bcd50120c327a22af93eb4d98cf821c14c"},
        {256, "3d0cb2693dfbac42af5a6cc960953fea8714aa39c4bcd054ef61d6b5e98ade4a"},
        {1000, "6ac4bea923678eb024090384d6e767b5870f849057dc19b172d8d9f2df30bf8e"},
        {5000, "ec7a110a5c8066a44fd7982af51d0cbe7f9d07fabc8f8953ea5b82e50249da28"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        // The cast keeps the low eight bits, so the pattern repeats every 256 bytes.
        for (std::size_t i = 0; i < c.n; ++i) bytes += static_cast<char>(i * 7);
        EXPECT_EQ(Hex(HashBlake2b256(bytes)), c.digest) << c.n;
        // BLAKE2b treats its last block differently, so a full buffer must wait until more input
        // or Final comes. Pieces of 127 and 200 bytes cross block borders, 128 lands exactly on
        // them, and 1 fills the buffer byte by byte.
        for (const std::size_t piece : {1, 127, 128, 200}) {
            Blake2b256 hash;
            // substr shortens the last piece. For the empty input the loop never runs, so Final is
            // called on a hash that was given nothing.
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                hash.Update(std::string_view(bytes).substr(at, piece));
            EXPECT_EQ(Hex(hash.Final()), c.digest) << c.n << " in pieces of " << piece;
        }
    }
}

std::filesystem::path Shipped() {
    return std::filesystem::path(SORIVANT_SOURCE_DIR) / "data" /
           std::filesystem::path(u8"広島弁.dic");
}

struct Case {
    const char* what;
    std::string bytes;
};

// Inputs that differ in what an image has to carry: encodings, damage and cut lines in the report,
// no rows at all, and あ as the source of the first, second and fourth rows, so that links between
// rows with one source are tested.
std::vector<Case> Cases() {
    std::string utf16 = "\xFF\xFE";
    // Low byte first, as the FF FE mark announces.
    for (const char16_t c : U("こんにちは,こんちは\r\nありがとう,ありがとの\r\n"))
        utf16 += static_cast<char>(c & 0xFF), utf16 += static_cast<char>(c >> 8);
    return {
        {"shipped", test::ReadFileBytes(Shipped())},
        {"empty", ""},
        {"damaged and cut",
         Sjis("おはよう,おはようさん\r\n") + "\x82\xA0\x85\x40,x\r\n" +
             Sjis("ながい,あいうえおかきくけこさしすせそたちつてとなにぬねの\r\n")},
        {"same sources and an empty one",
         Sjis("あ,か\r\nあ,き\r\nいう,く\r\nあ,け\r\n,\r\nえ,こ\r\n")},
        {"a dialect text written as the input chose", Sjis("です,Ⅰ\r\n")},
        {"UTF-8", "\xEF\xBB\xBF" + std::string("ございます,ござんす\nです,じゃ\n")},
        {"UTF-16", utf16},
    };
}

const std::u16string kText =
    U("おはようございます。ありがとうです。こんにちは、あいう。ながいです。"
      "ABC あ い え、そうじゃけぇ。ようけ人がおるのう。");

// Everything the rest of the program can see of a dictionary.
void ExpectSame(const Dictionary& a, const Dictionary& b, const std::string& what) {
    // Ends this function at once on a mismatch, since the loop uses a's row numbers on b.
    ASSERT_EQ(a.DicCount(), b.DicCount()) << what;
    for (std::size_t r = 0; r < a.DicCount(); ++r) {
        EXPECT_EQ(a.DicTable()[r].SourceText, b.DicTable()[r].SourceText) << what << r;
        EXPECT_EQ(a.DicTable()[r].DialectText, b.DicTable()[r].DialectText) << what << r;
        EXPECT_EQ(a.NextWithSameSource(static_cast<std::uint32_t>(r)),
                  b.NextWithSameSource(static_cast<std::uint32_t>(r)))
            << what << r;
    }
    EXPECT_EQ(a.Report().file, b.Report().file) << what;
    EXPECT_EQ(a.Report().encoding, b.Report().encoding) << what;
    EXPECT_EQ(a.Report().damaged, b.Report().damaged) << what;
    EXPECT_EQ(a.Report().cutLines, b.Report().cutLines) << what;
    EXPECT_EQ(a.Cp932Index().Usable(), b.Cp932Index().Usable()) << what;
    EXPECT_EQ(a.LongestSource(), b.LongestSource()) << what;
    EXPECT_EQ(a.SourcesHoldLineEnds(), b.SourcesHoldLineEnds()) << what;

    // Every source as text, so that each row gets its chance to match.
    std::u16string text = kText;
    // The 。 marks off each source from the next one. Sources that kText lacks would otherwise
    // never be looked up.
    for (const DicRow& row : a.DicTable()) text += row.SourceText + u"。";
    std::u16string outA, outB;
    ConvertTextAppend(a, text, outA);
    ConvertTextAppend(b, text, outB);
    EXPECT_EQ(outA, outB) << what;
    // Converting CP932 bytes directly needs a usable index; the text comparison above covers the
    // dictionaries without one.
    if (a.Cp932Index().Usable()) {
        const std::string bytes = EncodeCp932(text);
        std::string sjisA, sjisB;
        // The limit is the full length, so the whole input is converted.
        ConvertCp932Until(a.Cp932Index(), bytes, bytes.size(), sjisA);
        ConvertCp932Until(b.Cp932Index(), bytes, bytes.size(), sjisB);
        EXPECT_EQ(sjisA, sjisB) << what;
    }
}

TEST(CompiledDictionary, AnImageReadBackIsTheDictionaryItWasMadeOf) {
    for (const Case& c : Cases()) {
        const DictionaryPtr parsed = ParseDictionary(c.bytes, "x.dic");
        // The key is made from the file's bytes, not from the parsed rows, so it can be known
        // before any parsing. Write and Read must be given the same one.
        const Digest256 key = CompiledDictionary::KeyOf(c.bytes);
        const std::string image = CompiledDictionary::Write(*parsed, key);
        const DictionaryPtr read = CompiledDictionary::Read(image, key, "x.dic");
        ASSERT_TRUE(read) << c.what;
        ExpectSame(*parsed, *read, c.what);
        // The indexes came back exactly: written again, they give the same bytes.
        EXPECT_EQ(CompiledDictionary::Write(*read, key), image) << c.what;
        // The file name in the report comes from the caller, not from the image, so one image
        // serves the same bytes under another name.
        EXPECT_EQ(CompiledDictionary::Read(image, key, "y.dic")->Report().file, "y.dic");
    }
}

TEST(CompiledDictionary, RowsBuiltInMemoryWithALineEndComeBackSo) {
    // A line end would close the row in a dictionary file, so such a source has to be built in
    // memory. The report is left at its default, which is why Read gets an empty file name below:
    // ExpectSame compares the two.
    const Dictionary dic({{U("あ\nい"), U("か")}, {U("う"), U("き")}}, {});
    ASSERT_TRUE(dic.SourcesHoldLineEnds());
    const Digest256 key = CompiledDictionary::KeyOf("memory");
    const DictionaryPtr read =
        CompiledDictionary::Read(CompiledDictionary::Write(dic, key), key, "");
    ASSERT_TRUE(read);
    ExpectSame(dic, *read, "a line end in a source");
}

TEST(CompiledDictionary, KeysDifferForDifferentBytesAndNameTheImage) {
    const Digest256 a = CompiledDictionary::KeyOf("a,b\r\n");
    EXPECT_NE(a, CompiledDictionary::KeyOf("a,c\r\n"));
    EXPECT_NE(a, HashBlake2b256("a,b\r\n"));  // the version is part of the key
    // The name is the key in 64 hex digits, so changed dictionary bytes lead to another image
    // file.
    EXPECT_EQ(CompiledDictionary::FileName(a), Hex(a) + ".dicimage");
}

TEST(CompiledDictionary, AnImageNotExactlyAsWrittenIsRefused) {
    const std::string bytes = Sjis("あ,か\r\nあ,き\r\nいう,く\r\n,\r\nです,じゃ\r\n");
    const DictionaryPtr dic = ParseDictionary(bytes, "x.dic");
    const Digest256 key = CompiledDictionary::KeyOf(bytes);
    const std::string image = CompiledDictionary::Write(*dic, key);
    // The untouched image has to be accepted first, or the refusals below would prove nothing.
    ASSERT_TRUE(CompiledDictionary::Read(image, key, "x.dic"));

    // The image is whole here and only the key differs, so Read must compare the key it is given
    // with the one stored.
    EXPECT_FALSE(CompiledDictionary::Read(image, CompiledDictionary::KeyOf(bytes + "x"), "x.dic"))
        << "another file's image";
    // The header is 64 bytes: 63 cuts it one byte short, 64 leaves it without a body, and the last
    // size lacks only the final byte.
    for (const std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{63}, std::size_t{64},
                                   image.size() / 2, image.size() - 1})
        EXPECT_FALSE(CompiledDictionary::Read(image.substr(0, size), key, "x.dic")) << size;
    // One byte too many is refused as well: the length must match exactly, not merely be enough.
    EXPECT_FALSE(CompiledDictionary::Read(image + '\0', key, "x.dic"));
    // Each byte of the header, and bytes all through the body.
    for (std::size_t at = 0; at < image.size(); at += at < 64 ? 1 : 97) {
        // The lowest and the highest bit in turn. XOR with a value other than zero always changes
        // the byte, so no round tests an undamaged image.
        for (const unsigned char flip : {0x01, 0x80}) {
            std::string damaged = image;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            EXPECT_FALSE(CompiledDictionary::Read(damaged, key, "x.dic")) << "byte " << at;
        }
    }
}

TEST(CompiledDictionary, AResealedForgeryIsCheckedThroughout) {
    // Damage whose checksum is made to match: the structure's own checks
    // either refuse it or leave a dictionary every lookup stays inside.
    const std::string bytes = Sjis("あ,か\r\nあ,き\r\nいう,く\r\nいうえ,け\r\nです,じゃ\r\n");
    const DictionaryPtr dic = ParseDictionary(bytes, "x.dic");
    const Digest256 key = CompiledDictionary::KeyOf(bytes);
    const std::string image = CompiledDictionary::Write(*dic, key);
    std::size_t refused = 0;
    // Starting after the header leaves the key as it was. A step of 13 is odd, so the damage falls
    // on different bytes of multi-byte values instead of the same one each time.
    for (std::size_t at = 64; at < image.size(); at += 13) {
        std::string forged = image;
        forged[at] = static_cast<char>(forged[at] ^ 0xFF);
        // Must follow the change: it remakes the checksum in place, without which Read would
        // refuse the image before looking at its structure.
        CompiledDictionary::Seal(forged);
        const DictionaryPtr read = CompiledDictionary::Read(forged, key, "x.dic");
        if (!read) {
            ++refused;
            continue;
        }
        std::u16string out;
        // The output is not compared, as a changed row may rightly convert to something else. The
        // added text holds this dictionary's own sources, so the lookups go through the parts that
        // may have been altered.
        ConvertTextAppend(*read, kText + U("あいうえです"), out);
        if (read->Cp932Index().Usable()) {
            std::string sjis;
            const std::string in = Sjis("あいうえですいう");
            ConvertCp932Until(read->Cp932Index(), in, in.size(), sjis);
        }
    }
    // If nothing were refused, the structure's checks would not have been reached at all.
    EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace sorivant
