// The public interface of libsorivant, as a program using it sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include "sorivant/sorivant.h"
#include "tests/support/DetectionCases.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;
using api::BytesReport;
using api::Dictionary;
using api::EncodingOf;
using api::Error;
using api::Mode;

const fs::path kSource = SORIVANT_SOURCE_DIR;

// Binary mode keeps CR LF as it is in the file. A file that cannot be opened gives an empty
// string, not an error, so callers that depend on the content check for that themselves.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// return. Folders are not created: the parent has to exist.
void WriteFile(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The golden sentences: input and expected output, UTF-8.
std::vector<std::pair<std::string, std::string>> Golden(const char* file) {
    std::istringstream in(ReadFile(kSource / "tests" / "golden" / file));
    std::vector<std::pair<std::string, std::string>> cases;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and lines starting with # are notes in the golden file, not cases.
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        // The text before the first tab is the input, the text after it the expected output.
        // Without a tab, npos + 1 wraps to 0 and both sides are the whole line: a sentence
        // expected to come out unchanged.
        cases.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return cases;
}

// The user's data folder of a test's own, so the search sees only what it puts there.
class ApiTest : public testing::Test {
  protected:
    // Runs before each test body, so it is in place before the first Dictionary looks for its
    // file. The environment belongs to the whole process, and each test points it at its own new
    // folder.
    void SetUp() override {
        test::SetEnvironment("XDG_DATA_HOME", home_.path());
        test::SetEnvironment("APPDATA", home_.path());  // the same folder on Windows
    }
    // Creates the folder on first use and changes nothing on later calls. A test that never calls
    // this runs without a user folder.
    fs::path UserFolder() {
        fs::create_directories(home_ / "sorivant");
        return home_ / "sorivant";
    }
    test::TempFolder home_{"api"};
};

TEST_F(ApiTest, GoldenSentencesInUtf8AndUtf16) {
    const struct {
        const char* dic;
        const char* golden;
    } shipped[] = {{"広島弁.dic", "hiroshima.tsv"}, {"備後弁.dic", "bingo.tsv"}};
    for (const auto& s : shipped) {
        // The golden sentences are the specified scan's.
        const Dictionary dic{test::PathFromUtf8(s.dic), Mode::Exact};
        EXPECT_EQ(dic.mode(), Mode::Exact);
        const auto cases = Golden(s.golden);
        // Without this a golden file that is missing or empty would pass, as the loop would have
        // nothing to check.
        ASSERT_FALSE(cases.empty());
        for (const auto& [in, expected] : cases) {
            EXPECT_EQ(dic.Convert(std::string_view(in)), expected) << s.dic << ": " << in;
            // The same sentence again through the UTF-16 overload, which must agree with the UTF-8
            // one.
            EXPECT_EQ(dic.Convert(std::u16string_view(test::U(in))), test::U(expected));
        }
    }
}

TEST_F(ApiTest, DefaultIsTheShippedHiroshimaDictionary) {
    const Dictionary dic;
    EXPECT_EQ(dic.Convert("今日は寒いから"), "今日は寒いけぇ");
    EXPECT_EQ(dic.path().filename(), test::PathFromUtf8("広島弁.dic"));
    // The row count shows that a real dictionary was loaded, not just a file of the right name.
    EXPECT_GT(dic.size(), 100u);
}

// A plain file name is searched for, and the user's folder comes before the shipped one. With the
// user's 広島弁.dic in place, 寒い becomes さぶい, and the shipped row that turns から into けぇ is gone: the
// file replaces the shipped one whole, it is not merged with it.
TEST_F(ApiTest, UsersOwnDictionaryShadowsTheShippedOneAndIsListed) {
    WriteFile(UserFolder() / test::PathFromUtf8("広島弁.dic"), test::Sjis("寒い,さぶい\r\n"));
    WriteFile(UserFolder() / "mine.dic", test::Sjis("とても,ぶち\r\n"));
    EXPECT_EQ(Dictionary().Convert("寒いから"), "さぶいから");
    EXPECT_EQ(Dictionary("mine.dic").Convert("とても"), "ぶち");
    const auto all = api::Dictionaries();
    std::vector<std::string> names;
    for (const auto& d : all) names.push_back(d.name + (d.user ? " user" : ""));
    // The shadowed name is listed once, as the user's. The shipped 備後弁.dic stands first although
    // "mine.dic" is lower in byte order, so the user's files follow the shipped ones.
    EXPECT_EQ(names, (std::vector<std::string>{"備後弁.dic", "mine.dic user", "広島弁.dic user"}));
}

TEST_F(ApiTest, PathWithAFolderIsUsedAsGiven) {
    // A folder outside the user's data folder, so a search by name would not find x.dic there.
    test::TempFolder folder("api-path");
    WriteFile(folder / "x.dic", "寒い,さぶい\n");  // UTF-8 is recognised
    EXPECT_EQ(Dictionary(folder / "x.dic").Convert("寒い"), "さぶい");
    EXPECT_EQ(Dictionary(folder / "x.dic").path(), folder / "x.dic");
}

// A relative path is kept absolute, so it names the same file from any
// folder; an empty name is refused as the command line's -d "" is.
TEST_F(ApiTest, APathIsKeptAbsoluteAndAnEmptyNameIsRefused) {
    test::TempFolder folder("api-path");
    WriteFile(folder / "x.dic", "寒い,さぶい\n");
    const fs::path before = fs::current_path();
    // The current folder is changed only while the Dictionary is made and put back before path()
    // is asked. The right answer is therefore possible only if the path was resolved at
    // construction.
    fs::current_path(folder.path());
    const Dictionary dic(fs::path("./x.dic"));
    fs::current_path(before);
    // Paths compare part by part, so this also shows that the "." of "./x.dic" has been dropped.
    EXPECT_EQ(dic.path(), folder / "x.dic");
    try {
        Dictionary(fs::path());
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::NoName);
    }
}

// What is left of a Dictionary after a move says so instead of crashing.
TEST_F(ApiTest, AMovedFromDictionaryRefusesEveryUse) {
    Dictionary dic;
    const Dictionary taken = std::move(dic);
    EXPECT_GT(taken.size(), 0u);
    // Each use is a call of its own, so each one has to throw. Put in one block, the first throw
    // would hide the rest.
    const std::function<void()> uses[] = {
        [&] { (void)dic.size(); },          [&] { (void)dic.path(); },
        [&] { (void)dic.Convert("寒い"); }, [&] { (void)dic.Convert(u"寒い"); },
        [&] { (void)dic.Check(); },         [&] { (void)dic.ConvertBytes("x"); },
        [&] { (void)dic.Explain("寒い"); },
    };
    for (const auto& use : uses) {
        try {
            use();
            // FAIL returns from the test, so the uses after one that did not throw are not tried.
            FAIL() << "no error";
        } catch (const Error& e) {
            // The reason has to contain 移した, "moved", so an error for some other cause does not
            // pass.
            EXPECT_NE(e.reason().find("移した"), std::string::npos) << e.reason();
        }
    }
    // Assigning from a const Dictionary copies it, so taken keeps its rows and the sizes can be
    // compared.
    dic = taken;  // and it can be given a dictionary again
    EXPECT_EQ(dic.size(), taken.size());
}

TEST_F(ApiTest, AStreamThatFailedBeforeIsAnError) {
    const Dictionary dic;
    // Opening fails, so the stream already has its fail bit when Convert gets it. Convert must not
    // take that for an empty input and report success.
    std::ifstream missing("/no/such/file.txt", std::ios::binary);
    std::ostringstream out;
    EXPECT_THROW(dic.Convert(missing, out), Error);
    // This time the input is good and the output is the broken one, so the error can only come
    // from the output side.
    std::istringstream in("寒いから");
    std::ostringstream broken;
    broken.setstate(std::ios::failbit);
    try {
        dic.Convert(in, broken);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::Stream);
    }
}

// The table every front end is tested on: the library detects as the core
// does, says so, and refuses what no front end reads.
TEST_F(ApiTest, DetectsAsTheTableSays) {
    const Dictionary dic;
    for (const test::DetectionCase& c : test::DetectionCases()) {
        if (c.Refused()) {
            // Both ways in must refuse alike: asking for the encoding alone, and converting the
            // bytes.
            for (const auto& use : std::vector<std::function<void()>>{
                     [&] { EncodingOf(c.bytes); }, [&] { (void)dic.ConvertBytes(c.bytes); }}) {
                try {
                    use();
                    ADD_FAILURE() << c.name << ": no error";
                } catch (const Error& e) {
                    EXPECT_EQ(e.code(), Error::Code::UnreadEncoding) << c.name;
                    EXPECT_NE(e.reason().find(c.RefusedName()), std::string::npos) << e.reason();
                }
            }
            continue;
        }
        EXPECT_EQ(EncodingOf(c.bytes), c.expected) << c.name;
        BytesReport report;
        try {
            (void)dic.ConvertBytes(c.bytes, report);
            // The report has to name the same encoding that EncodingOf gave for the same bytes.
            EXPECT_EQ(report.encoding, c.expected) << c.name;
        } catch (const Error& e) {
            // Detection may name an encoding for text that has damage further in, and only the
            // conversion finds it. No other error is accepted for a case the table does not
            // refuse.
            EXPECT_EQ(e.code(), Error::Code::MalformedText) << c.name;  // a damaged case
        }
    }
}

// What the command line warns about, the library says too.
TEST_F(ApiTest, ReplacedCharactersAreCounted) {
    const Dictionary dic = Dictionary::FromBytes("寒い,😀さむ\n", "emoji.dic");
    BytesReport report;
    // The character Shift_JIS lacks comes from the dictionary, not from the input. It is written
    // as "?", and the さむ after it is kept.
    EXPECT_EQ(dic.ConvertBytes(test::Sjis("寒い"), report), "?" + test::Sjis("さむ"));
    EXPECT_EQ(report.encoding, "Shift_JIS");
    EXPECT_EQ(report.replaced, 1u);
    const std::string loneSurrogate("\xFF\xFE\x00\xD8\x41\x00", 6);  // U+D800 "A"
    // In UTF-16 the replacement is U+FFFD, the bytes FD FF with the low byte first, and not "?".
    // The BOM and the "A" come through unchanged.
    EXPECT_EQ(Dictionary().ConvertBytes(loneSurrogate, report),
              std::string("\xFF\xFE\xFD\xFF\x41\x00", 6));
    EXPECT_EQ(report.encoding, "UTF-16LE (BOM)");
    // Still 1, not 2: each conversion fills the report anew, so one BytesReport can be used again.
    // The stream call below brings it back to 0.
    EXPECT_EQ(report.replaced, 1u);
    std::istringstream in("寒い\n");
    std::ostringstream out;
    dic.Convert(in, out, report);
    EXPECT_EQ(report.encoding, "UTF-8");
    EXPECT_EQ(report.replaced, 0u);
}

TEST_F(ApiTest, ErrorsNameFileLineAndReason) {
    try {
        Dictionary::FromBytes(test::Sjis("寒い,さぶい\r\n\r\nとても,ぶち\r\n"), "bad.dic");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::BadLine);
        EXPECT_EQ(e.file(), "bad.dic");
        EXPECT_EQ(e.line(), 2u);
        EXPECT_FALSE(e.reason().empty());
        EXPECT_NE(std::string(e.what()).find("bad.dic"), std::string::npos);
    }
    try {
        Dictionary("none.dic");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::NotFound);
        EXPECT_EQ(e.file(), "none.dic");
        EXPECT_EQ(e.line(), 0u);
        // The parent of the user folder is the value given to XDG_DATA_HOME, so the message has to
        // show where the search looked.
        EXPECT_NE(e.reason().find(UserFolder().parent_path().string()), std::string::npos)
            << "the folders searched: " << e.reason();
    }
    try {
        Dictionary(fs::path("/no/such/folder/x.dic"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::NotFound);
        // A path with a folder in it is not searched for, and the error gives it back as it was
        // passed.
        EXPECT_EQ(e.file(), "/no/such/folder/x.dic");
    }
}

TEST_F(ApiTest, MalformedUtf8IsRefusedWithItsOffset) {
    const Dictionary dic;
    try {
        dic.Convert(std::string_view("寒い\xff"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::MalformedText);
        // 寒 and い take three bytes each in UTF-8, so 0xFF is the seventh byte. The count in the
        // message starts at 1.
        EXPECT_NE(e.reason().find("7 バイト目"), std::string::npos) << e.reason();
    }
}

TEST_F(ApiTest, StreamsAndBytesKeepTheirEncoding) {
    const Dictionary dic;
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"Shift_JIS", test::Sjis("寒いから\r\n"), test::Sjis("寒いけぇ\r\n")},
        {"UTF-8", "寒いから\n", "寒いけぇ\n"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF寒いから", "\xEF\xBB\xBF寒いけぇ"},
        {"empty", "", ""},
    };
    // Each case goes through both the bytes call and the stream call, which must give the same
    // result: same encoding, same line ends, and a BOM only where the input had one.
    for (const auto& c : cases) {
        EXPECT_EQ(dic.ConvertBytes(c.in), c.out) << c.name;
        std::istringstream in(c.in);
        std::ostringstream out;
        dic.Convert(in, out);
        EXPECT_EQ(out.str(), c.out) << c.name;
    }
    // FF FE is a byte order mark only at the very start. After valid UTF-8 text these two bytes
    // are damage, and the call throws.
    EXPECT_THROW(dic.ConvertBytes("寒いから\xff\xfe"), Error);
}

TEST_F(ApiTest, BytesEqualTheCommandLinesOutput) {
    test::TempFolder work("api-cli");
    const std::string text = test::Sjis(
        "今日はとても寒いから、早く帰ろう。\r\n雪が降っているので、早く帰りなさい。\r\n");
    WriteFile(work / "in.txt", text);
    // The tool's exit status has to be 0 before its output is worth comparing. If it is not, the
    // message shows what it wrote to standard error.
    ASSERT_EQ(test::RunTool(fs::path(SORIVANT_BIN_DIR) / "sorivant-convert", {work / "in.txt"},
                            work / "in.txt", work / "out.txt", work / "err.txt"),
              0)
        << ReadFile(work / "err.txt");
    const std::string converted = Dictionary().ConvertBytes(text);
    // Without this, a library and a tool that both copied their input would count as equal.
    EXPECT_NE(converted, text);
    EXPECT_EQ(converted, ReadFile(work / "out.txt"));
}

TEST_F(ApiTest, ExplainGivesPlaceRowAndTexts) {
    const Dictionary dic = Dictionary::FromBytes("とても,ぶち\n寒い,さぶい\n", "t.dic");
    const auto found = dic.Explain("ab\nとても寒い");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].position, 4u);
    EXPECT_EQ(found[0].line, 2u);
    EXPECT_EQ(found[0].column, 1u);
    EXPECT_EQ(found[0].dictionaryLine, 1u);
    EXPECT_EQ(found[0].source, "とても");
    EXPECT_EQ(found[0].dialect, "ぶち");
    EXPECT_EQ(found[1].column, 4u);
    EXPECT_EQ(found[1].dictionaryLine, 2u);
}

TEST_F(ApiTest, CheckFindsDeadDamagedAndCutRows) {
    const std::string bytes = test::Sjis("寒い,さぶい\r\n寒いね,さぶいのう\r\nabc,x\r\n") +
                              "\x82\xA0\xFF,x\r\n" +
                              test::Sjis("長い,一二三四五六七八九十一二三四五六七八九十一\r\n");
    const auto result = Dictionary::FromBytes(bytes, "c.dic").Check();
    using Why = api::CheckResult::DeadRow::Why;
    ASSERT_EQ(result.deadRows.size(), 2u);
    EXPECT_EQ(result.deadRows[0].line, 2u);
    EXPECT_EQ(result.deadRows[0].why, Why::ShadowedByEarlier);
    EXPECT_EQ(result.deadRows[0].byLine, 1u);
    EXPECT_EQ(result.deadRows[1].why, Why::SingleByteStart);
    ASSERT_EQ(result.damagedLines.size(), 1u);
    EXPECT_EQ(result.damagedLines[0].line, 4u);
    EXPECT_EQ(result.cutLines, std::vector<std::size_t>{5});
    // One damaged line does not change the encoding found for the file.
    EXPECT_EQ(result.encoding, "Shift_JIS");
    EXPECT_FALSE(result.Clean());
    EXPECT_TRUE(Dictionary().Check().Clean());
}

TEST_F(ApiTest, ByDefaultTheConversionReadsWordsAndExactIsOneSwitchAway) {
    // GTEST_SKIP returns from the test. Without the analyser the default is another mode, and the
    // expectations below would not hold.
    if (api::DefaultMode() != Mode::ReadsWords) GTEST_SKIP() << "a build without the analyser";
    const Dictionary dic;
    ASSERT_EQ(dic.mode(), Mode::ReadsWords);
    // 本当に → ほんまに is casual speech; a polite question keeps it.
    const std::string polite = "本当に削除しますか？";
    EXPECT_EQ(dic.Convert(polite), polite);
    // WithMode gives a new Dictionary and leaves dic in its own mode, which the Explain calls
    // below depend on. Going to Exact and back again gives the first result once more.
    const Dictionary exact = dic.WithMode(Mode::Exact);
    EXPECT_EQ(exact.Convert(polite), "ほんまに削除しますか？");
    EXPECT_EQ(exact.WithMode(Mode::ReadsWords).Convert(polite), polite);
    // Explain follows the mode as well: it lists the replacements the conversion makes, none here
    // and one in Exact.
    EXPECT_EQ(dic.Explain(polite).size(), 0u);
    EXPECT_EQ(exact.Explain(polite).size(), 1u);
    // A dictionary without a row map gets the rule on boundaries alone.
    const Dictionary mine = Dictionary::FromBytes(test::Sjis("てる,とる\r\n"), "mine.dic");
    // In あてる the てる is part of a longer word and stays. In 見てる it is a unit of its own and becomes
    // とる. Exact, below, looks at the characters alone and makes あとる.
    EXPECT_EQ(mine.Convert("あてる、見てる"), "あてる、見とる");
    EXPECT_EQ(Dictionary::FromBytes(test::Sjis("てる,とる\r\n"), "mine.dic", Mode::Exact)
                  .Convert("あてる"),
              "あとる");
    // Streams and bytes go the same way.
    EXPECT_EQ(dic.ConvertBytes(polite + "\n"), polite + "\n");
    EXPECT_EQ(exact.ConvertBytes(polite + "\n"), "ほんまに削除しますか？\n");
}

TEST_F(ApiTest, OneDictionaryConvertsOnManyThreadsAtOnce) {
    const Dictionary dic;
    const auto cases = Golden("hiroshima.tsv");
    std::string in, golden;
    for (const auto& [i, e] : cases) {
        in += i + "\n";
        golden += e + "\n";
    }
    // The sentences joined by line ends give the golden lines joined the same way, so no match
    // runs over a line end. The golden file is for the exact scan, so it cannot serve as the
    // expected text of the threads, which use the default mode.
    EXPECT_EQ(dic.WithMode(Mode::Exact).Convert(std::string_view(in)), golden);
    const std::string expected = dic.Convert(std::string_view(in));
    // All eight strings exist before the first thread starts and the vector does not grow
    // afterwards, so the references the threads hold stay good.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (std::string& r : results)
        threads.emplace_back([&] {
            // Each thread copies the shared Dictionary while others copy and convert, so copying
            // is tested along with Convert. Each thread writes only to its own string.
            const Dictionary copy = dic;
            for (int k = 0; k < 20; ++k) r = copy.Convert(std::string_view(in));
        });
    // All threads are joined before any result is read. Each string holds the last of its thread's
    // 20 conversions.
    for (std::thread& t : threads) t.join();
    for (const std::string& r : results) EXPECT_EQ(r, expected);
}

}  // namespace
}  // namespace sorivant
