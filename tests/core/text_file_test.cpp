// Text files read for editing and written back: lines cut at their line ends,
// the text the box shows, and the bytes kept for every line left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/textfile/TextFile.h"
#include "core/textfile/TextFileLines.h"
#include "core/textfile/TextFileWriter.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

using test::Sjis;
using test::U;

// One body and what the reader must make of it. The pieces in lines, joined in order, give the
// body back, so no byte may be dropped or read twice.
struct LinesCase {
    const char* name;
    std::string body;
    TextEncoding encoding;
    std::vector<std::string> lines;  // each line's bytes, line end included
    // CrLf is expected when the body has no line end at all. On a tie the style met first wins.
    LineEndStyle mostUsed;
    // False also for an empty body, which still counts as one line with nothing in it.
    bool finalLineEnd;
};

TEST(TextFileLines, CutAtEachLineEnd) {
    using S = LineEndStyle;
    const LinesCase cases[] = {
        {"CR LF", "a\r\nb\r\n", TextEncoding::Cp932, {"a\r\n", "b\r\n"}, S::CrLf, true},
        {"LF, none at the end", "a\nb", TextEncoding::Cp932, {"a\n", "b"}, S::Lf, false},
        {"lone CR", "a\rb\r", TextEncoding::Cp932, {"a\r", "b\r"}, S::Cr, true},
        {"CR CR LF is one",
         "a\r\r\nb\r\r\n",
         TextEncoding::Cp932,
         {"a\r\r\n", "b\r\r\n"},
         S::CrCrLf,
         true},
        {"CR before CR CR LF",
         "a\r\r\r\nb",
         TextEncoding::Cp932,
         {"a\r", "\r\r\n", "b"},
         S::Cr,
         false},
        {"no line end", "ab", TextEncoding::Cp932, {"ab"}, S::CrLf, false},
        {"empty", "", TextEncoding::Cp932, {""}, S::CrLf, false},
        {"only a line end", "\n", TextEncoding::Utf8, {"\n"}, S::Lf, true},
        {"blank last line", "a\r\n\r\n", TextEncoding::Cp932, {"a\r\n", "\r\n"}, S::CrLf, true},
        {"mixed: the most used",
         "a\nb\r\nc\nd",
         TextEncoding::Cp932,
         {"a\n", "b\r\n", "c\n", "d"},
         S::Lf,
         false},
        {"mixed tie: the first", "a\rb\nc", TextEncoding::Cp932, {"a\r", "b\n", "c"}, S::Cr, false},
        {"a trail byte is never a line end",
         "\x81\n\x0A",
         TextEncoding::Cp932,
         {"\x81\n", "\n"},
         S::Lf,
         true},
        {"UTF-16LE units",
         std::string("a\0\r\0\n\0\n\x0D", 8),
         TextEncoding::Utf16LeBom,
         {std::string("a\0\r\0\n\0", 6), std::string("\n\x0D", 2)},
         S::CrLf,
         false},
        {"UTF-16BE, odd byte at the end",
         std::string("\0\n\0", 3),
         TextEncoding::Utf16BeBom,
         {std::string("\0\n", 2), std::string("\0", 1)},
         S::Lf,
         false},
    };
    for (const LinesCase& c : cases) {
        FileLineReader reader(c.body, c.encoding);
        std::vector<std::string> lines;
        // Reads to the end before the summary is asked for: MostUsed and FinalLineEnd are compared
        // only once the whole body has been walked.
        for (FileLine l; reader.Next(l);) {
            EXPECT_LE(l.begin, l.contentEnd) << c.name;
            // begin to end takes in the line end, while contentEnd marks where the text of the
            // line stops. Both are byte offsets into the body, also for UTF-16.
            lines.push_back(c.body.substr(l.begin, l.end - l.begin));
        }
        FileLine after;
        // A reader that has finished must go on answering false, and not start over or hand out an
        // extra blank line.
        EXPECT_FALSE(reader.Next(after)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(reader.MostUsed(), c.mostUsed) << c.name;
        EXPECT_EQ(reader.FinalLineEnd(), c.finalLineEnd) << c.name;
    }
}

// Saves an edited text against the file it was opened from. The layout gives the encoding and line
// ends, and the origin gives what is needed to write untouched lines back as they were.
std::string SaveAgain(const OpenedText& opened, std::u16string_view text) {
    return SaveTextFile(text, opened.layout, opened.origin.get()).bytes;
}

TEST(TextFile, OpenThenSaveUnchangedGivesTheBytesItWasReadFrom) {
    const std::string cases[] = {
        Sjis("一\r\n二\n三\r四\r\r\n五"),
        Sjis("纊") + "\xED\x40" + Sjis("≒") + "\x87\x90\r\n",  // duplicates in both forms
        Sjis("あ") + "\xFF\x81\r\n\x82",                       // undecodable bytes
        "\xEF\xBB\xBF\xE6\x97\xA5\r\n",
        std::string("\xFF\xFE\x42\x30\r\0\n\0\x00\xD8\r\0", 12),  // a lone surrogate in UTF-16
        std::string("\xFE\xFF\x30", 3),
        "UTF-8 \xE3\x81\x82 and a surrogate \xED\xA0\x80 in three bytes\n",
        "\r\r\n\r\r\n",
        "",
    };
    for (const std::string& bytes : cases) {
        const OpenedText opened = OpenTextFile(bytes);
        const SavedText saved = SaveTextFile(opened.text, opened.layout, opened.origin.get());
        EXPECT_EQ(saved.bytes, bytes) << testing::PrintToString(bytes);
        // The replacement characters in the opened text do not count as losses here, because their
        // lines are written from the bytes the file had.
        EXPECT_EQ(saved.unmappable, 0u);
    }
}

// The bytes are kept only where encoding the text again would not give them.
TEST(TextFile, OnlyAFileItsTextWouldNotGiveBackIsKeptWhole) {
    // kept says whether the origin must hold the file's own bytes. Uniform line ends and one code
    // per character can be made again from the text and layout. Mixed line ends, bad bytes or two
    // codes for one character cannot.
    const struct {
        const char* name;
        std::string bytes;
        bool kept;
    } cases[] = {
        {"uniform CR LF", Sjis("一\r\n二\r\n"), false},
        {"the NEC codes, used alone", "\xED\x40\x87\x90\n", false},
        {"UTF-16 with BOM", std::string("\xFF\xFE\x42\x30\n\0", 6), false},
        {"empty", "", false},
        {"mixed line ends", Sjis("一\r\n二\n"), true},
        {"undecodable bytes", "a\xFF\r\n", true},
        {"two codes for one character", "\xED\x40\xFA\x5C", true},
        {"UTF-16, odd byte", std::string("\xFF\xFE\x42\x30\n", 5), true},
        // A long line is compared a stretch at a time: a pair across a
        // stretch's end, and a second code far into the line.
        {"long UTF-8 line with pairs", std::string(65535, 'a') + "\xF0\x9F\x98\x80" + "b", false},
        {"long line, a second code far in", "\xED\x40" + std::string(200000, 'a') + "\xFA\x5C",
         true},
    };
    // In the long UTF-8 case the 65535 letters put the two halves of the emoji at UTF-16 indexes
    // 65535 and 65536, so the comparison has to cope with a pair lying across that boundary.
    for (const auto& c : cases) {
        const OpenedText opened = OpenTextFile(c.bytes);
        EXPECT_EQ(!opened.origin->plain, c.kept) << c.name;
        // A plain origin stores no bytes, and saving from it must still give the same file, as the
        // next check shows.
        EXPECT_EQ(opened.origin->bytes.empty(), !c.kept || c.bytes.empty()) << c.name;
        EXPECT_EQ(SaveAgain(opened, opened.text), c.bytes) << c.name;
    }
}

TEST(TextFile, LinesLeftAloneKeepTheirLineEndsAndBytes) {
    const std::string file = Sjis("一\r\n二\n三\r四\r\r\n") + "\xFF" + Sjis("五\r\n");
    const OpenedText opened = OpenTextFile(file);
    // The last line end is not in the text: five lines are joined by four newlines, and the layout
    // remembers that the file ended in one.
    ASSERT_EQ(opened.text, U("一\n二\n三\n四\n\uFFFD五"));
    // CR LF occurs twice and the other three styles once, so it is what an added line gets.
    ASSERT_EQ(opened.layout.lineEnds, LineEndStyle::CrLf);
    const struct {
        const char* name;
        std::string edit;      // the new text, UTF-8
        std::string expected;  // bytes
    } cases[] = {
        {"a line changed: each keeps its own line end", "一\n弐\n三\n四\n\uFFFD五",
         Sjis("一\r\n弐\n三\r四\r\r\n") + "\xFF" + Sjis("五\r\n")},
        {"every line changed, as many lines", "イ\nロ\nハ\nニ\nホ",
         Sjis("イ\r\nロ\nハ\rニ\r\r\nホ\r\n")},
        {"a line put in: it takes the most used", "一\n二\n新\n三\n四\n\uFFFD五",
         Sjis("一\r\n二\n新\r\n三\r四\r\r\n") + "\xFF" + Sjis("五\r\n")},
        {"a line taken out", "一\n三\n四\n\uFFFD五",
         Sjis("一\r\n三\r四\r\r\n") + "\xFF" + Sjis("五\r\n")},
        {"a line joined to the last", "一\n二\n三\n四\uFFFD五", Sjis("一\r\n二\n三\r四?五\r\n")},
        {"edited back", "一\n二\n三\n四\n\uFFFD五", file},
    };
    // With as many lines as before, a changed line takes the line end at its position. When the
    // count differs, lines are matched from the start and from the end, and only those between get
    // the most used one. Joining the last two lines makes a new line, so its U+FFFD can no longer
    // be written as 0xFF and becomes a question mark.
    for (const auto& c : cases) EXPECT_EQ(SaveAgain(opened, U(c.edit)), c.expected) << c.name;
}

// A line left alone between changed ones is not part of the run at the end:
// it is written as the text has it, which here is the file's line anyway.
TEST(TextFile, OnlyTheUnbrokenRunAtTheEndKeepsItsBytes) {
    const OpenedText opened = OpenTextFile("a\r\nb\nc\r\nd\n");
    // Four lines against four, so y takes the CR LF of the c it replaces, and b and d keep LF.
    EXPECT_EQ(SaveAgain(opened, U("x\nb\ny\nd")), "x\r\nb\ny\r\nd\n");
    // Five lines against four: a and b match from the start, but e does not match d, so nothing
    // matches from the end. The d that had LF now gets CR LF, which won the two to two tie by
    // coming first.
    EXPECT_EQ(SaveAgain(opened, U("a\nb\ny\nd\ne")), "a\r\nb\ny\r\nd\r\ne\r\n");
}

// An emptied line after a lone CR must not join it into CR LF or CR CR LF.
TEST(TextFile, AnEmptiedLineAfterALoneCrStaysALine) {
    const struct {
        std::string file;
        std::string edit;
        std::string expected;
    } cases[] = {
        {"a\rb\n", "a\n", "a\r\r"},
        {"a\rb\r\nc", "a\n\nc", "a\r\rc"},
        {"a\rb\rc\n", "a\n\n", "a\r\r\r"},
    };
    // In the first case the emptied second line would keep its LF, and the CR before it would make
    // that one CR LF, losing a line. It is written as CR instead. In the other two cases CR CR LF
    // would swallow a line in the same way.
    for (const auto& c : cases) {
        const OpenedText opened = OpenTextFile(c.file);
        const std::string saved = SaveAgain(opened, U(c.edit));
        EXPECT_EQ(saved, c.expected) << c.file;
        // Reading the result again proves that the number of lines survived, which the bytes alone
        // do not make plain.
        EXPECT_EQ(OpenTextFile(saved).text, U(c.edit)) << c.file;
    }
}

TEST(TextFile, EditedLinesUseTheFilesOwnDuplicateCodes) {
    const std::string file = "\xED\x40\x87\x90\r\n" + Sjis("あ");  // 纊 and ≒, NEC forms
    const OpenedText opened = OpenTextFile(file);
    ASSERT_EQ(opened.text, U("纊≒\nあ"));
    // The second line is edited and the first is not, yet the characters added there take the
    // codes seen in the first. The choice is made for the file, not for the line.
    EXPECT_EQ(SaveAgain(opened, U("纊≒\nあ≒纊")), file + "\x87\x90\xED\x40");
    // A new text, or one from a file that used none, gets Windows' codes.
    EXPECT_EQ(SaveTextFile(U("纊≒"), TextFileLayout{}, nullptr).bytes, "\xFA\x5C\x81\xE0\r\n");
}

TEST(TextFile, OnlyEditedLinesCanLoseCharacters) {
    const OpenedText opened = OpenTextFile(Sjis("あ") + "\xFF\r\n" + Sjis("い\r\n"));
    // The first line still holds U+FFFD but is unchanged, so its 0xFF is written back and nothing
    // is counted. Only the emoji in the second line is lost.
    const SavedText saved = SaveTextFile(U("あ\uFFFD\nい😀"), opened.layout, opened.origin.get());
    EXPECT_EQ(saved.bytes, Sjis("あ") + "\xFF\r\n" + Sjis("い?\r\n"));
    EXPECT_EQ(saved.unmappable, 1u);
    // Holds the whole text of a losing line with its newline, not just the character.
    EXPECT_EQ(saved.linesLosing, U("い😀\n"));
}

TEST(TextFile, ANewTextIsCp932WithCrLfEndingInCrLf) {
    // A null origin means there is no file to match, so the default layout decides everything,
    // including the final line end that the text lacks.
    const SavedText saved = SaveTextFile(U("広島\nｶﾅ"), TextFileLayout{}, nullptr);
    EXPECT_EQ(saved.bytes, Sjis("広島\r\nｶﾅ\r\n"));
}

TEST(TextFile, Utf8WithSurrogatesInThreeBytesIsUtf8) {
    const struct {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"\xE6\x97\xA5\xED\xA0\x80\xE6\x9C\xAC", TextEncoding::Utf8},
        {"\xED\xA0\x80", TextEncoding::Utf8},
        {"a\xED\xAF\xBF\xED\xB0\x80z", TextEncoding::Utf8},  // a pair, each half alone
        {Sjis("漢字") + "\xED\xA0\x80" + Sjis("かな"), TextEncoding::Cp932},
        {Sjis("漢字かな"), TextEncoding::Cp932},
    };
    // 0xED 0xA0 0x80 is a lone surrogate in three bytes. It does not rule out UTF-8 by itself, but
    // Shift_JIS bytes around it do.
    for (const auto& c : cases)
        EXPECT_EQ(DetectEncoding(c.bytes), c.encoding) << testing::PrintToString(c.bytes);
    const OpenedText opened = OpenTextFile(cases[0].bytes);
    EXPECT_EQ(opened.text, U("日\uFFFD本"));
    // The first character fills bytes 0 to 2, and the three surrogate bytes count as one problem
    // at 3.
    EXPECT_EQ(opened.problems.offsets, std::vector<std::size_t>{3});
}

// The writer never sees the whole text; cut anywhere, even inside a pair or
// into an empty piece, it writes what SaveTextFile writes.
TEST(TextFileWriter, PiecesCutAnywhereGiveTheWholeTextsBytes) {
    // Chosen to hold what a cut can break: surrogate pairs, a blank line, a lone high surrogate
    // followed by an ordinary character, and two characters that have a second code.
    const std::u16string text = U("広😀\n\nｶﾅ") + char16_t{0xD800} + U("纊\n≒😀");
    const OpenedText nec = OpenTextFile("\xED\x40\x87\x90\n");  // plain, with its own codes
    const OpenedText mixed = OpenTextFile(Sjis("一\r\n二\n"));  // keeps its bytes
    const struct {
        const char* name;
        TextFileLayout layout;
        const TextFileOrigin* origin;
    } cases[] = {
        {"new text", TextFileLayout{}, nullptr},
        {"UTF-8, LF, no final line end", {TextEncoding::Utf8, LineEndStyle::Lf, false}, nullptr},
        {"UTF-16BE, CR CR LF", {TextEncoding::Utf16BeBom, LineEndStyle::CrCrLf, true}, nullptr},
        {"plain origin's codes", nec.layout, nec.origin.get()},
        {"origin's own bytes", mixed.layout, mixed.origin.get()},
    };
    for (const auto& c : cases) {
        const SavedText whole = SaveTextFile(text, c.layout, c.origin);
        // i and j run over every pair of cut points. The text has 13 units, which gives 105 ways
        // to cut it for each layout, with empty pieces where i equals j or a cut is at an end.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            for (std::size_t j = i; j <= text.size(); ++j) {
                // Finish is called on an rvalue and uses the writer up, so each cut needs a new
                // one. The length passed in is that of the whole text, not of a piece.
                TextFileWriter writer(c.layout, c.origin, text.size());
                const std::u16string_view all(text);
                writer.Append(all.substr(0, i));
                writer.Append(all.substr(i, j - i));
                writer.Append(all.substr(j));
                const SavedText pieces = std::move(writer).Finish();
                EXPECT_EQ(pieces.bytes, whole.bytes) << c.name << " cut at " << i << ", " << j;
                EXPECT_EQ(pieces.unmappable, whole.unmappable) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace sorivant
