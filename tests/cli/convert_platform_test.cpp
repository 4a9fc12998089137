// sorivant-convert where platforms differ: bytes through standard input and
// output untouched, Japanese file and folder names, the dictionary beside the
// executable, a bare dictionary name found in the user's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/codecs/Cp932.h"
#include "core/dictionary/Dictionary.h"
#include "core/engine/ConversionEngine.h"
#include "lib/DictionaryFiles.h"
#include "lib/DictionaryFolders.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;
using test::PathFromUtf8;
using test::Sjis;

const fs::path kBin = PathFromUtf8(SORIVANT_BIN_DIR);
#ifdef _WIN32
const fs::path kTool = kBin / "sorivant-convert.exe";
#else
const fs::path kTool = kBin / "sorivant-convert";
#endif

class ConvertPlatform : public testing::Test {
  protected:
    void Write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs the tool on input; its standard output, with the status in status.
    std::string Run(const std::vector<fs::path>& args, const std::string& input) {
        Write(dir / "in", input);
        status = test::RunTool(kTool, args, dir / "in", dir / "out", dir / "err");
        return Read(dir / "out");
    }
    std::string Errors() const { return Read(dir / "err"); }

    test::TempFolder temp{"platform"};
    fs::path dir = temp.path();
    int status = -1;
};

TEST_F(ConvertPlatform, StandardStreamsCarryBytesUnchanged) {
    const fs::path dic = dir / "t.dic";
    Write(dic, Sjis("とても,ぶち\r\n"));
    // CR LF, a lone LF, a lone CR, an end-of-file control byte and no final line end.
    const std::string input = Sjis("とても\r\n寒い\nね\r") + "\x1a" + Sjis("とても");
    const std::string expected = Sjis("ぶち\r\n寒い\nね\r") + "\x1a" + Sjis("ぶち");
    EXPECT_EQ(Run({"-d", dic}, input), expected) << Errors();
    EXPECT_EQ(status, 0);
}

TEST_F(ConvertPlatform, JapaneseFolderAndFileNames) {
    const fs::path folder = dir / PathFromUtf8("辞書フォルダー");
    const fs::path dic = folder / PathFromUtf8("方言・広島.dic");
    const fs::path letter = folder / PathFromUtf8("手紙.txt");
    Write(dic, Sjis("とても,ぶち\r\nだから,じゃけぇ\r\n"));
    Write(letter, Sjis("とても寒いだから\r\n"));
    EXPECT_EQ(Run({"-d", dic, letter}, ""), Sjis("ぶち寒いじゃけぇ\r\n")) << Errors();
    EXPECT_EQ(status, 0);

    // A missing file's message names it in UTF-8, whatever the code page.
    Run({"-d", folder / PathFromUtf8("無い.dic")}, "");
    EXPECT_EQ(status, 1);
    EXPECT_NE(Errors().find("無い.dic"), std::string::npos) << Errors();
}

TEST_F(ConvertPlatform, DefaultDictionaryBesideTheExecutable) {
    const std::string text = "今日はとても寒いから、早く帰ろう。\r\n";
    const DictionaryPtr shipped = LoadDictionary(kBin, DefaultDicName);
    const std::string expected = EncodeCp932(ConvertText(shipped, test::U(text)));
    ASSERT_NE(expected, Sjis(text));
    EXPECT_EQ(Run({}, Sjis(text)), expected) << Errors();
    EXPECT_EQ(status, 0);
}

TEST_F(ConvertPlatform, BareNameFromTheUserDataFolder) {
    // The tool inherits this test's own data folder, never the real one.
    test::SetEnvironment(kThisHost == HostKind::Windows ? "APPDATA" : "XDG_DATA_HOME",
                         dir / "data");
    Write(dir / "data" / "sorivant" / PathFromUtf8("自分.dic"), Sjis("とても,ぶり\r\n"));
    EXPECT_EQ(Run({"-d", PathFromUtf8("自分.dic")}, Sjis("とても")), Sjis("ぶり")) << Errors();
    EXPECT_EQ(status, 0);

    Run({"-d", PathFromUtf8("無い.dic")}, "");
    EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace sorivant
