// Document files on their own: line ends, the round trip of every encoding and
// layout, what is lost in code page 932, and the reasons a write fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "core/reasons/SystemReason.h"
#include "document/DocumentFile.h"
#include "document/SystemFile.h"
#include "document/TextConvert.h"
#include "tests/support/DetectionCases.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;

// QString has no printer for googletest's messages, so failure texts go out as UTF-8 std::string.
std::string Q8(const QString& s) { return s.toStdString(); }

// Each test gets a fixture of its own, and with it an empty folder that QTemporaryDir removes when
// the fixture is destroyed.
class DocumentFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // WriteOnly cuts an existing file to nothing first, so a test may use one path for case after
    // case. Without QIODevice::Text the line ends reach the disk as given. The file closes on
    // return, so a reader sees all the bytes. A failed ASSERT here leaves only this helper, and
    // the test goes on.
    void Write(const QString& path, const std::string& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

// One file and what must become of it: the bytes are read, compared with encoding, box and
// undecodable, then encoded again and compared with written.
struct RoundTrip {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::u16string box;   // what the text box shows
    std::string written;  // empty: the same bytes
    // How many U+FFFD the reader put in for bytes it could not decode. Cases without damage leave
    // it at 0.
    std::size_t undecodable = 0;
};

// The box text holds neither the final line end nor which kind each line had, so the format taken
// from the file has to carry them back. "一\r\n二\n三\r四\n五" shows five lines parted by plain \n, yet
// must be written with its own four line ends in their places. The same goes for bytes with a
// second code for one character and for bytes that did not decode.
TEST_F(DocumentFileTest, OpenThenSaveUnchangedWritesTheSameBytes) {
    const RoundTrip cases[] = {
        {"CR LF, final line end",
         Sjis("一行目\r\n二行目\r\n"),
         TextEncoding::Cp932,
         U("一行目\n二行目"),
         {}},
        {"CR LF, none at the end",
         Sjis("一行目\r\n二行目"),
         TextEncoding::Cp932,
         U("一行目\n二行目"),
         {}},
        {"LF", Sjis("一\n二\n"), TextEncoding::Cp932, U("一\n二"), {}},
        {"lone CR", Sjis("一\r二\r"), TextEncoding::Cp932, U("一\n二"), {}},
        {"lone CR, none at the end", Sjis("一\r二"), TextEncoding::Cp932, U("一\n二"), {}},
        {"blank lines at the end", Sjis("一\r\n\r\n\r\n"), TextEncoding::Cp932, U("一\n\n"), {}},
        {"only a line end", "\r\n", TextEncoding::Cp932, u"", {}},
        {"empty file", "", TextEncoding::Cp932, u"", {}},
        {"half-width kana and NEC rows",
         Sjis("ｱｲｳ①Ⅰ～\r\n"),
         TextEncoding::Cp932,
         U("ｱｲｳ①Ⅰ～"),
         {}},
        {"UTF-8", "日本語\nです\n", TextEncoding::Utf8, U("日本語\nです"), {}},
        {"UTF-8 with a pictograph", "笑顔😀\r\n", TextEncoding::Utf8, U("笑顔😀"), {}},
        {"UTF-8 with BOM", "\xEF\xBB\xBF日本語\r\n", TextEncoding::Utf8Bom, U("日本語"), {}},
        {"UTF-16LE with BOM",
         std::string("\xFF\xFE\x42\x30\r\0\n\0", 8),
         TextEncoding::Utf16LeBom,
         u"\u3042",
         {}},
        {"UTF-16BE with BOM",
         std::string("\xFE\xFF\x30\x42\0\r", 6),
         TextEncoding::Utf16BeBom,
         u"\u3042",
         {}},
        // Two byte codes for one character: the file's own is kept.
        {"IBM extension in the NEC-selected rows",
         "\xED\x40\r\n",
         TextEncoding::Cp932,
         u"\u7E8A",
         {}},
        {"NEC row 13 duplicate of a JIS symbol", "\x87\x90", TextEncoding::Cp932, u"\u2252", {}},
        {"mixed line ends",
         Sjis("一\r\n二\n三\r四\n五"),
         TextEncoding::Cp932,
         U("一\n二\n三\n四\n五"),
         {}},
        {"CR CR LF is one line end",
         Sjis("一\r\r\n二\r\r\n"),
         TextEncoding::Cp932,
         U("一\n二"),
         {}},
        {"undecodable bytes",
         Sjis("あ") + "\xFF\x81\r\n",
         TextEncoding::Cp932,
         U("あ\uFFFD\uFFFD"),
         {},
         2},
        {"UTF-8 with a surrogate in three bytes",
         "日本語\xED\xA0\x80です\n",
         TextEncoding::Utf8,
         U("日本語\uFFFDです"),
         {},
         1},
    };
    for (const RoundTrip& c : cases) {
        const QString path = Path(QStringLiteral("round.txt"));
        Write(path, c.bytes);
        // The encoding is not passed in: the reader has to find it from the bytes alone.
        const OpenedDocument opened = ReadDocumentFile(path);
        EXPECT_EQ(opened.document.format.encoding, c.encoding) << c.name;
        EXPECT_EQ(ToU16(opened.document.text), c.box) << c.name;
        EXPECT_EQ(opened.undecodable, c.undecodable) << c.name;
        // Encoded from what the reader returned, not from the case's own fields, so anything the
        // reader forgets shows up as different bytes.
        const EncodedDocument encoded =
            EncodeDocument(opened.document.text, opened.document.format);
        EXPECT_EQ(encoded.bytes, c.written.empty() ? c.bytes : c.written) << c.name;
        // Holds for the damaged cases too. Code page 932 has no code for U+FFFD, but one that
        // stands for bytes of the file goes back as those bytes and is not counted as lost.
        EXPECT_EQ(encoded.unmappable, 0u) << c.name;
    }
}

// One \n goes in and two CR LF come out: the break between the lines is turned into CR LF, and
// another is added after the last line, which had none.
TEST_F(DocumentFileTest, ANewTextIsCp932WithCrLfEndingInCrLf) {
    const EncodedDocument encoded = EncodeDocument(QStringLiteral("広島\nｶﾅ"), kNewTextFormat);
    EXPECT_EQ(encoded.bytes, Sjis("広島\r\nｶﾅ\r\n"));
}

TEST_F(DocumentFileTest, Cp932NamesTheFirstCharactersItLosesOnce) {
    // U+301C looks like the kept U+FF5E; é, €, the pictographs and a lone
    // surrogate have no code either.
    const QString text = QStringLiteral("～〜😀é〜あ") + QChar(0xD800) + QStringLiteral("①🍣Ω€");
    const EncodedDocument encoded = EncodeDocument(text, kNewTextFormat);
    // Counted by occurrence: 〜 twice, then 😀, é, the lone surrogate, 🍣 and € make 7. A pictograph
    // is two UTF-16 units but counts once. ～, あ, ① and Ω have codes and are kept.
    EXPECT_EQ(encoded.unmappable, 7u);
    const QStringList expected = {QStringLiteral("〜"), QStringLiteral("😀"), QStringLiteral("é"),
                                  QString(QChar(0xD800)), QStringLiteral("🍣")};
    // Named in order of first appearance, without repeats, and no more than five. Six different
    // characters are lost here, so one is left over for moreLost.
    EXPECT_EQ(encoded.firstLost, expected);
    EXPECT_TRUE(encoded.moreLost);  // the €
    // Three losses but two different characters, both named: a repeat alone does not set moreLost.
    EXPECT_FALSE(EncodeDocument(QStringLiteral("😀é😀"), kNewTextFormat).moreLost);

    // Only the encoding differs from the new-text format, so the CR LF at the end is still
    // expected below.
    DocumentFormat utf8 = kNewTextFormat;
    utf8.encoding = TextEncoding::Utf8;
    const EncodedDocument inUtf8 = EncodeDocument(QStringLiteral("〜😀é"), utf8);
    EXPECT_EQ(inUtf8.bytes, "〜😀é\r\n");
    EXPECT_TRUE(inUtf8.firstLost.isEmpty());
}

// The bad byte takes nothing with it: the two bytes of い after 0xFF still decode as one character,
// and one U+FFFD marks the place. The damage does not turn the detection away from code page 932
// either.
TEST_F(DocumentFileTest, UndecodableBytesAreCountedInTheDetectedEncoding) {
    const QString path = Path(QStringLiteral("bad.txt"));
    Write(path, Sjis("あ") + "\xFF" + Sjis("い"));
    const OpenedDocument opened = ReadDocumentFile(path);
    EXPECT_EQ(opened.document.format.encoding, TextEncoding::Cp932);
    EXPECT_EQ(opened.undecodable, 1u);
    EXPECT_EQ(ToU16(opened.document.text), U("あ\uFFFDい"));
}

// The table every front end is tested on: what no front end reads is
// refused, naming what was found; the rest opens in the encoding it names.
TEST_F(DocumentFileTest, OpensAsTheDetectionTableSays) {
    const QString path = Path(QStringLiteral("case.txt"));
    for (const test::DetectionCase& c : test::DetectionCases()) {
        Write(path, c.bytes);
        try {
            const OpenedDocument opened = ReadDocumentFile(path);
            // Reached only when the read did not throw, so a case the table refuses fails here.
            // The handler below checks the opposite: a throw is right only for a refused case.
            EXPECT_FALSE(c.Refused()) << c.name;
            EXPECT_EQ(EncodingName(opened.document.format.encoding), c.expected) << c.name;
        } catch (const DocumentFileError& e) {
            EXPECT_TRUE(c.Refused()) << c.name << ": " << Q8(e.reason());
            EXPECT_TRUE(e.reason().contains(QString::fromStdString(c.RefusedName())))
                << Q8(e.reason());
        }
    }
}

TEST_F(DocumentFileTest, OpenedPathIsAbsolute) {
    const QString path = Path(QStringLiteral("a.txt"));
    Write(path, "a");
    // A bare name is looked up from the current folder, so that has to be the fixture's folder
    // before the read.
    QDir::setCurrent(dir.path());
    EXPECT_EQ(ReadDocumentFile(QStringLiteral("a.txt")).document.path, path);
}

// Each block expects a throw: the ADD_FAILURE after the call runs only if the call returned.
// ADD_FAILURE does not leave the test, so the later blocks are tried even then.
TEST_F(DocumentFileTest, FailuresNameTheSystemsReason) {
    const QString missing = Path(QStringLiteral("ない.txt"));
    try {
        ReadDocumentFile(missing);
        ADD_FAILURE() << "read a missing file";
    } catch (const DocumentFileError& e) {
        EXPECT_EQ(e.path(), missing);
        EXPECT_TRUE(e.reason().contains(QStringLiteral("見つからん"))) << Q8(e.reason());
        // The C library's own wording for the error must not leak into the message beside the
        // Japanese one.
        EXPECT_FALSE(e.reason().contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
    }
    try {
        // A path that exists but is a folder must be told apart from a missing file.
        ReadDocumentFile(dir.path());
        ADD_FAILURE() << "read a folder";
    } catch (const DocumentFileError& e) {
        EXPECT_TRUE(e.reason().contains(QStringLiteral("フォルダー"))) << Q8(e.reason());
    }
    const QString intoMissingFolder = Path(QStringLiteral("no such folder/out.txt"));
    try {
        WriteDocumentFile(intoMissingFolder, "x");
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const DocumentFileError& e) {
        // The error carries the path the caller asked for, whatever other file name the write may
        // have used on the way.
        EXPECT_EQ(e.path(), intoMissingFolder);
        EXPECT_TRUE(e.reason().contains(QStringLiteral("見つからん"))) << Q8(e.reason());
        // "Unknown error" is how strerror words a number it does not know. Its absence shows that
        // a real error number reached the message.
        EXPECT_FALSE(e.reason().contains(QStringLiteral("Unknown error"))) << Q8(e.reason());
    }
}

// A message is made of two parts: the reason for the error number comes first, as
// SystemReasonInDialect words it, and the caller's sentence is in it unchanged. EACCES and EPERM
// share one wording.
TEST(SystemReason, SaysWhyInTheWindowsWordsOnly) {
    const struct {
        int error;
        const char* words;
    } cases[] = {
        {ENOSPC, "ディスクがいっぱい"}, {EACCES, "許可がない"},
        {EPERM, "許可がない"},          {EROFS, "読み取り専用"},
        {EFBIG, "大きすぎる"},          {EDQUOT, "割り当てを使い切"},
        {ENOENT, "見つからん"},         {EISDIR, "フォルダーじゃけぇ"},
        {EIO, "読み書きでエラー"},      {ENAMETOOLONG, "名前が長すぎる"},
    };
    for (const auto& c : cases) {
        const QString reason = SystemReason(c.error, QStringLiteral("保存できんかったで。"));
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.words))) << Q8(reason);
        EXPECT_TRUE(reason.contains(QStringLiteral("保存できんかったで。"))) << Q8(reason);
        // The system's own text is looked up for the same number, so the check follows the
        // platform's wording instead of a fixed English string.
        EXPECT_FALSE(reason.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << Q8(reason);
        EXPECT_TRUE(reason.startsWith(QString::fromStdString(SystemReasonInDialect(c.error))))
            << Q8(reason);
    }
}

TEST_F(DocumentFileTest, WriteKeepsTheTargetsPermissionsAndLeavesNoTemporary) {
    const QString path = Path(QStringLiteral("keep.txt"));
    Write(path, "old");
    // Read and write for the owner alone is narrower than what new files usually get. If the write
    // put a fresh file in place without copying the permissions, the check below would see the
    // extra bits.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    WriteDocumentFile(path, "new");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new"));
    // On Unix Qt also sets the User flags for whoever runs the test. Masking to the nine owner,
    // group and other bits leaves those out of the comparison.
    const QFile::Permissions unixBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & unixBits, QFile::ReadOwner | QFile::WriteOwner);
    // Hidden files are listed too, since a temporary often has a name starting with a dot. The one
    // entry left is keep.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A write that renames a new file over the path it was given would turn the link into a plain file
// and leave the target old. So both are checked: the link is still a link, and the target, read by
// its own path, has the new bytes.
TEST_F(DocumentFileTest, WriteThroughASymbolicLinkReplacesItsTarget) {
    const QString target = Path(QStringLiteral("target.txt"));
    const QString link = Path(QStringLiteral("link.txt"));
    Write(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    WriteDocumentFile(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new"));
}

}  // namespace
}  // namespace sorivant
