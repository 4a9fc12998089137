// Where dictionaries are found: user folder, installed data folder, program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/dictionary/Dictionary.h"
#include "lib/DictionaryFolders.h"
#include "tests/support/TempFolder.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;

// UTF-8 text to a path, the same file on every platform.
fs::path P(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// An absolute path on this platform: "/x" on POSIX, "C:/x" on Windows.
fs::path Abs(std::string_view rest) {
#ifdef _WIN32
    // Without a drive, "/x" is not absolute on Windows, and the tests that expect absolute folders
    // to be accepted would fail there.
    return P("C:" + std::string(rest));
#else
    return P(rest);
#endif
}

EnvironmentLookup Env(std::map<std::string, fs::path> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<fs::path> {
        const auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DictionaryFolders, UserFolderFromTheEnvironment) {
    // The host is passed as a value, so the rules of both systems are tested wherever the tests
    // run. An empty or relative variable counts as unset, and the Windows rules look at neither
    // HOME nor XDG_DATA_HOME.
    struct Case {
        const char* what;
        std::map<std::string, fs::path> vars;
        HostKind host;
        std::optional<fs::path> expected;
    } cases[] = {
        {"XDG_DATA_HOME wins",
         {{"XDG_DATA_HOME", Abs("/d")}, {"HOME", Abs("/h")}},
         HostKind::Posix,
         Abs("/d/sorivant")},
        {"HOME fallback", {{"HOME", Abs("/h")}}, HostKind::Posix, Abs("/h/.local/share/sorivant")},
        {"empty XDG_DATA_HOME",
         {{"XDG_DATA_HOME", ""}, {"HOME", Abs("/h")}},
         HostKind::Posix,
         Abs("/h/.local/share/sorivant")},
        {"relative XDG_DATA_HOME",
         {{"XDG_DATA_HOME", "rel"}, {"HOME", Abs("/h")}},
         HostKind::Posix,
         Abs("/h/.local/share/sorivant")},
        {"no home at all", {}, HostKind::Posix, std::nullopt},
        {"empty HOME", {{"HOME", ""}}, HostKind::Posix, std::nullopt},
        {"Windows APPDATA",
         {{"APPDATA", Abs("/a")}, {"HOME", Abs("/h")}},
         HostKind::Windows,
         Abs("/a/sorivant")},
        {"Windows ignores XDG", {{"XDG_DATA_HOME", Abs("/d")}}, HostKind::Windows, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDictionaryFolder(Env(c.vars), c.host), c.expected) << c.what;
}

TEST(DictionaryFolders, PrecedenceUserInstalledProgram) {
    // The installed folder is derived from the program's own: /opt/x/bin leads to its sibling
    // /opt/x/share/sorivant.
    const auto folders =
        DictionaryFoldersFor(Abs("/opt/x/bin"), Env({{"HOME", Abs("/h")}}), HostKind::Posix);
    // Must be fatal, since the lines below index three elements.
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0].path, Abs("/h/.local/share/sorivant"));
    EXPECT_EQ(folders[0].origin, DictionaryOrigin::User);
    EXPECT_EQ(folders[1].path, Abs("/opt/x/share/sorivant"));
    EXPECT_EQ(folders[1].origin, DictionaryOrigin::Installed);
    EXPECT_EQ(folders[2].path, Abs("/opt/x/bin"));
    EXPECT_EQ(folders[2].origin, DictionaryOrigin::Program);

    // Without a home only the program's own folders remain.
    EXPECT_EQ(DictionaryFoldersFor(Abs("/opt/x/bin"), Env({}), HostKind::Posix).size(), 2u);
}

// Builds a small installation under a temporary root, with a home folder, a shared data folder and
// a program folder. The Posix host kind is used on every platform, so the layout is the same
// everywhere.
class DictionaryFiles : public testing::Test {
  protected:
    // Creates all three folders up front, because Put opens files without making their parent and
    // would fail silently.
    void SetUp() override {
        for (const fs::path& folder : {User(), Shipped(), Bin()}) fs::create_directories(folder);
        folders = DictionaryFoldersFor(root / "inst" / "bin", Env({{"HOME", root / "home"}}),
                                       HostKind::Posix);
    }
    // The path is relative to root and given as UTF-8. The default content is a single valid row,
    // enough for tests that look only at names and places.
    void Put(std::string_view relativeUtf8, const std::string& bytes = "a,b\r\n") {
        std::ofstream((root / P(relativeUtf8)).lexically_normal(), std::ios::binary) << bytes;
    }
    // These three spell the paths out and do not read them from folders, so a wrong result from
    // DictionaryFoldersFor cannot also become the expected value.
    fs::path User() const { return root / "home" / ".local" / "share" / "sorivant"; }
    fs::path Shipped() const { return root / "inst" / "share" / "sorivant"; }
    fs::path Bin() const { return root / "inst" / "bin"; }

    test::TempFolder temp{"folders"};
    fs::path root = temp.path();
    std::vector<DictionaryFolder> folders;
};

TEST_F(DictionaryFiles, ListsEveryDicUserFilesAfterShippedOnesAndWinningByName) {
    Put("inst/share/sorivant/広島弁.dic");
    Put("inst/share/sorivant/備後弁.dic");
    Put("inst/share/sorivant/notes.txt");
    Put("inst/bin/build.dic");
    Put("inst/bin/広島弁.dic");  // behind the installed one
    Put("home/.local/share/sorivant/mine.DIC");
    Put("home/.local/share/sorivant/備後弁.dic");  // the user's own copy wins
    // A directory with a matching extension, which must not be listed.
    fs::create_directories(User() / "folder.dic");

    const auto entries = ListDictionaries(folders);
    // Shipped and program files come first, sorted as one group, and the user's follow. 備後弁.dic
    // exists in two folders but appears once, among the user's files. The extension matches in
    // either letter case, as mine.DIC shows.
    struct Want {
        std::u16string name;
        fs::path path;
        bool user;
    } want[] = {
        {u"build.dic", Bin() / "build.dic", false},
        {u"広島弁.dic", Shipped() / P("広島弁.dic"), false},
        {u"mine.DIC", User() / "mine.DIC", true},
        {u"備後弁.dic", User() / P("備後弁.dic"), true},
    };
    ASSERT_EQ(entries.size(), std::size(want));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, want[i].name) << i;
        EXPECT_EQ(entries[i].path, want[i].path) << i;
        EXPECT_EQ(entries[i].user, want[i].user) << i;
    }
}

TEST_F(DictionaryFiles, LetterCaseFollowsTheFileSystem) {
    Put("inst/share/sorivant/Case.dic");
    Put("home/.local/share/sorivant/CASE.dic");
    const auto entries = ListDictionaries(folders);
    // Branches on the system running the test, not on the Posix kind given to the fixture, because
    // whether two names are the same file depends on the real file system.
    if (kThisHost == HostKind::Windows) {
        // One file to Windows: the user's shadows the shipped one.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].user);
    } else {
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, u"Case.dic");
        EXPECT_EQ(entries[1].name, u"CASE.dic");
    }
}

TEST_F(DictionaryFiles, MissingFoldersAddNothing) {
    // The folder list was made in SetUp and still names both removed folders, so listing has to
    // pass over them without an error.
    fs::remove_all(User());
    fs::remove_all(Shipped());
    Put("inst/bin/広島弁.dic");
    const auto entries = ListDictionaries(folders);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, Bin() / P("広島弁.dic"));
}

TEST_F(DictionaryFiles, FindsByNameInPrecedenceOrder) {
    Put("inst/bin/a.dic");
    Put("inst/share/sorivant/a.dic");
    Put("inst/share/sorivant/b.dic");
    Put("home/.local/share/sorivant/b.dic");
    Put("inst/bin/c.dic");
    Put("inst/share/sorivant/secret.txt");
    // a.dic is in the installed and program folders, b.dic in the user and installed ones, and the
    // earlier folder wins each time. From inst/bin, the name ending in secret.txt leads to a file
    // that exists, so its nullopt cannot come from a missing file.
    struct Case {
        std::u16string name;
        std::optional<fs::path> found;
    } cases[] = {
        {u"a.dic", Shipped() / "a.dic"},
        {u"b.dic", User() / "b.dic"},
        {u"c.dic", Bin() / "c.dic"},
        {u"none.dic", std::nullopt},
        {u"", std::nullopt},
        {u"../share/sorivant/secret.txt", std::nullopt},
        {u"..", std::nullopt},
        {u"sub\\a.dic", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindDictionary(folders, c.name), c.found) << c.found.value_or("-");
}

TEST_F(DictionaryFiles, LocateNamesTheFoldersItSearched) {
    Put("inst/bin/a.dic");
    EXPECT_EQ(LocateDictionary(folders, u"a.dic"), Bin() / "a.dic");
    try {
        LocateDictionary(folders, u"none.dic");
        FAIL() << "no error";
    } catch (const DictionaryError& e) {
        // With several folders searched there is no single full path to report, so the error
        // carries the bare name and the reason lists the folders.
        EXPECT_EQ(e.file(), "none.dic");
        // Converts through UTF-8 because the reason is searched as bytes, and normalises the path
        // so that separators match on each platform.
        const auto text = [](const fs::path& p) {
            const std::u8string s = p.lexically_normal().u8string();
            return std::string(s.begin(), s.end());
        };
        EXPECT_NE(e.reason().find(text(User())), std::string::npos) << e.reason();
        EXPECT_NE(e.reason().find(text(Bin())), std::string::npos) << e.reason();
    }
    // Names that FindDictionary answers with nullopt become errors here, including the empty one.
    EXPECT_THROW(LocateDictionary(folders, u""), DictionaryError);
    EXPECT_THROW(LocateDictionary(folders, u"../a.dic"), DictionaryError);

    // A single folder reports the full path, as a plain load does.
    try {
        LocateDictionary({{Bin(), DictionaryOrigin::Program}}, u"none.dic");
        FAIL() << "no error";
    } catch (const DictionaryError& e) {
        const std::u8string want = (Bin() / "none.dic").u8string();
        EXPECT_EQ(e.file(), std::string(want.begin(), want.end()));
    }
}

TEST_F(DictionaryFiles, CommandLineNamesAndPaths) {
    Put("inst/share/sorivant/広島弁.dic");
    Put("home/.local/share/sorivant/mine.dic");
    Put("inst/bin/mine.dic");
    // An empty argument selects 広島弁.dic. A bare name is searched for, so mine.dic resolves to the
    // user's copy ahead of the program's. Anything with a folder part comes back unchanged and
    // unchecked: sub/x.dic was never created, and ./mine.dic keeps its prefix.
    struct Case {
        fs::path argument, expected;
    } cases[] = {
        {"", Shipped() / P("広島弁.dic")},      {"mine.dic", User() / "mine.dic"},
        {"./mine.dic", "./mine.dic"},           {"sub/x.dic", "sub/x.dic"},
        {Abs("/abs/x.dic"), Abs("/abs/x.dic")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DictionaryArgumentPath(c.argument, folders), c.expected) << c.expected;
    // Only a bare name has to be found, so this one throws where a missing path would be passed
    // through.
    EXPECT_THROW(DictionaryArgumentPath("none.dic", folders), DictionaryError);
}

}  // namespace
}  // namespace sorivant
