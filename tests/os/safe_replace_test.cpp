// The safe replace on a real file system: link chains, long names, leftovers
// of killed saves, ownership, hard links and read-only files.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/sysmacros.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "os/FileRead.h"
#include "os/LinkChain.h"
#include "os/ReplacingFile.h"
#include "os/SafeReplace.h"
#include "os/TemporaryWatch.h"
#include "tests/support/TempFolder.h"

namespace sorivant {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
    std::string bytes;
    return ReadWholeFile(path, bytes) == 0 ? bytes : "<unreadable>";
}

// What a FIFO gives until its writer closes it.
int ReadWholeFileFromFifo(const fs::path& fifo, std::string& got) {
    std::ifstream in(fifo, std::ios::binary);
    if (!in) return EIO;
    got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 0;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat Stat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

TEST(SafeReplace, WritesTheEndOfAChainOfLinksAndKeepsTheLinks) {
    const test::TempFolder dir("replace");
    fs::create_directory(dir / "sub");
    Write(dir / "sub/c", "old");
    fs::create_symlink("sub/c", dir / "b");  // relative to the link's own folder
    fs::create_symlink(dir / "b", dir / "a");
    const ReplaceResult result = SafeReplaceFile(dir / "a", "new");
    ASSERT_EQ(result.error, 0);
    EXPECT_EQ(result.target, dir / "sub/c");
    EXPECT_EQ(Read(dir / "sub/c"), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "a"));
    EXPECT_TRUE(fs::is_symlink(dir / "b"));
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"a", "b", "sub"}));
    EXPECT_EQ(Names(dir / "sub"), std::vector<std::string>{"c"});
}

TEST(SafeReplace, ADanglingLinkNamesTheFileToCreate) {
    const test::TempFolder dir("replace");
    fs::create_symlink("made", dir / "link");
    ASSERT_EQ(SafeReplaceFile(dir / "link", "x").error, 0);
    EXPECT_EQ(Read(dir / "made"), "x");
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

TEST(SafeReplace, ALinkLoopIsRefusedAndWritesNothing) {
    const test::TempFolder dir("replace");
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    fs::create_symlink("self", dir / "self");
    for (const char* name : {"a", "self"}) {
        const ReplaceResult result = SafeReplaceFile(dir / name, "x");
        EXPECT_EQ(result.error, ELOOP) << name;
    }
    EXPECT_EQ(FollowLinkChain(dir / "a").error, ELOOP);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"a", "b", "self"}));
}

TEST(SafeReplace, ANameOfAnyAllowedLengthCanBeSaved) {
    const test::TempFolder dir("replace");
    const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 16);
    for (const long length : {248L, 249L, most}) {
        const fs::path path = dir / std::string(static_cast<std::size_t>(length), 'n');
        Write(path, "old");
        ASSERT_EQ(Read(path), "old") << length;
        EXPECT_EQ(SafeReplaceFile(path, "new").error, 0) << length;
        EXPECT_EQ(Read(path), "new") << length;
        fs::remove(path);
        EXPECT_TRUE(Names(dir).empty()) << length;
    }
}

// A save killed part-way leaves its temporary file; the next save to the
// folder removes it, but never one that a running save holds, one that is
// not ours, or a name that only looks alike.
TEST(SafeReplace, TheNextSaveRemovesLeftoversOfKilledSavesOnly) {
    const test::TempFolder dir("replace");
    Write(dir / "doc.txt", "old");
    Write(dir / ".sorivant-save-Ab12cd", std::string(1000, 'x'));  // a killed save's
    Write(dir / ".sorivant-save-toolong", "not ours");
    Write(dir / ".sorivant-save-", "not ours");
    Write(dir / "sorivant-save-Ab12cd", "not ours");

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {  // a save still writing: it holds the lock on its file
        const int fd = ::open((dir / ".sorivant-save-RUNNIN").c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        if (::write(ready[1], "r", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const bool root = ::geteuid() == 0;
    if (root) {
        Write(dir / ".sorivant-save-other1", "another user's");
        ASSERT_EQ(::chown((dir / ".sorivant-save-other1").c_str(), 12345, 12345), 0);
    }

    ASSERT_EQ(SafeReplaceFile(dir / "doc.txt", "new").error, 0);
    std::vector<std::string> kept = {".sorivant-save-", ".sorivant-save-RUNNIN",
                                     ".sorivant-save-toolong", "doc.txt", "sorivant-save-Ab12cd"};
    if (root) kept.insert(kept.begin() + 2, ".sorivant-save-other1");
    EXPECT_EQ(Names(dir), kept);

    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    ASSERT_EQ(SafeReplaceFile(dir / "doc.txt", "newer").error, 0);
    kept.erase(std::find(kept.begin(), kept.end(), ".sorivant-save-RUNNIN"));
    EXPECT_EQ(Names(dir), kept);
    EXPECT_EQ(Read(dir / "doc.txt"), "newer");
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(SafeReplace, KeepsOwnerGroupAndPermissions) {
    const test::TempFolder dir("replace");
    const fs::path path = dir / "owned.txt";
    Write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 12345 : ::geteuid();
    const gid_t group = root ? 23456 : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    const ReplaceResult result = SafeReplaceFile(path, "new");
    ASSERT_EQ(result.error, 0);
    EXPECT_FALSE(result.attributesLost);
    const struct stat st = Stat(path);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(path), "new");
}

// Another user's file that we may write, in a folder we may write: the
// temporary file cannot take its owner, so the file is written in place.
TEST(SafeReplace, AnOwnerWeCannotGiveIsKeptByWritingInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to act as another user";
    const test::TempFolder dir("replace");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const fs::path path = dir / "shared.txt";
    Write(path, "old text");
    ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const ReplaceResult result = SafeReplaceFile(path, "new");
        ::_exit(result.error == 0 && result.writtenInPlace ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const struct stat st = Stat(path);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"shared.txt"});
}

TEST(SafeReplace, AFileWithOtherHardLinksKeepsThem) {
    const test::TempFolder dir("replace");
    Write(dir / "one.txt", "old and longer than the new text");
    fs::create_hard_link(dir / "one.txt", dir / "two.txt");
    const ino_t inode = Stat(dir / "one.txt").st_ino;
    const ReplaceResult result = SafeReplaceFile(dir / "one.txt", "new");
    ASSERT_EQ(result.error, 0);
    EXPECT_TRUE(result.writtenInPlace);
    EXPECT_EQ(Read(dir / "one.txt"), "new");
    EXPECT_EQ(Read(dir / "two.txt"), "new");
    EXPECT_EQ(Stat(dir / "one.txt").st_ino, inode);
    EXPECT_EQ(Stat(dir / "one.txt").st_nlink, 2u);
    ASSERT_EQ(SafeReplaceFile(dir / "two.txt", std::string(100000, 'y')).error, 0);
    EXPECT_EQ(Read(dir / "one.txt"), std::string(100000, 'y'));
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"one.txt", "two.txt"}));
}

TEST(SafeReplace, AReadOnlyFileIsRefusedAndKept) {
    const test::TempFolder dir("replace");
    const fs::path path = dir / "locked.txt";
    Write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    fs::create_symlink("locked.txt", dir / "link");
    for (const char* name : {"locked.txt", "link"}) {
        const ReplaceResult result = SafeReplaceFile(dir / name, "new");
        EXPECT_TRUE(result.readOnly) << name;
        EXPECT_EQ(result.error, EACCES) << name;
    }
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"link", "locked.txt"}));
}

TEST(SafeReplace, FailuresLeaveTheOldFileAndNoTemporary) {
    const test::TempFolder dir("replace");
    EXPECT_EQ(SafeReplaceFile(dir.path(), "x").error, EISDIR);
    EXPECT_EQ(SafeReplaceFile(dir / "missing/x.txt", "x").error, ENOENT);
    Write(dir / "file", "old");
    EXPECT_EQ(SafeReplaceFile(dir / "file/x.txt", "x").error, ENOTDIR);
    EXPECT_EQ(Read(dir / "file"), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"file"});
}

// A write that fails part-way (here a file size limit, as a full disk would)
// leaves the old contents whole and no temporary file, on either path.
TEST(SafeReplace, AWriteThatFailsPartWayLeavesTheOldFile) {
    const test::TempFolder dir("replace");
    Write(dir / "plain.txt", "old");
    Write(dir / "linked.txt", "old");
    fs::create_hard_link(dir / "linked.txt", dir / "other-name.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        const std::string big(5000, 'x');
        const int plain = SafeReplaceFile(dir / "plain.txt", big).error;
        const int linked = SafeReplaceFile(dir / "linked.txt", big).error;
        ::_exit(plain == EFBIG && linked == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read(dir / "plain.txt"), "old");
    EXPECT_EQ(Read(dir / "other-name.txt"), "old");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"linked.txt", "other-name.txt", "plain.txt"}));
}

TEST(SafeReplace, ANewFileTakesTheUsualPermissions) {
    const test::TempFolder dir("replace");
    const mode_t mask = ::umask(022);
    ASSERT_EQ(SafeReplaceFile(dir / "new.txt", "x").error, 0);
    ::umask(mask);
    EXPECT_EQ(Stat(dir / "new.txt").st_mode & 07777, 0644u);
}

TEST(SafeReplace, ANewFileGetsNoPermissionBeyondTheGivenOnes) {
    const test::TempFolder dir("replace");
    const mode_t mask = ::umask(022);
    {
        ReplacingFile file(dir / "private.txt", {0600, true});
        ASSERT_TRUE(file.Write("x"));
        ASSERT_EQ(file.Commit().error, 0);
    }
    Write(dir / "old.txt", "old");
    ::chmod((dir / "old.txt").c_str(), 0664);
    {
        // An existing file keeps its own.
        ReplacingFile file(dir / "old.txt", {0600, true});
        ASSERT_TRUE(file.Write("x"));
        ASSERT_EQ(file.Commit().error, 0);
    }
    ::umask(mask);
    EXPECT_EQ(Stat(dir / "private.txt").st_mode & 07777, 0600u);
    EXPECT_EQ(Stat(dir / "old.txt").st_mode & 07777, 0664u);
}

// A text written in pieces takes the old one's place only on Commit; given
// up, it leaves the old file and no temporary.
TEST(SafeReplace, ATextInPiecesReplacesOnlyOnCommit) {
    const test::TempFolder dir("replace");
    Write(dir / "doc.txt", "old");
    {
        ReplacingFile file(dir / "doc.txt");
        ASSERT_TRUE(file.Write("new "));
        ASSERT_TRUE(file.Write("text"));
        EXPECT_EQ(Read(dir / "doc.txt"), "old");
        EXPECT_EQ(Names(dir).size(), 2u);  // the temporary beside it
    }
    EXPECT_EQ(Read(dir / "doc.txt"), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"doc.txt"});
    ReplacingFile file(dir / "doc.txt");
    ASSERT_TRUE(file.Write("new "));
    ASSERT_TRUE(file.Write("text"));
    ASSERT_EQ(file.Commit().error, 0);
    EXPECT_EQ(Read(dir / "doc.txt"), "new text");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"doc.txt"});
}

struct stat LinkStat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// A device or a FIFO is written into, as `>` would, and stays what it was.
TEST(SafeReplace, ADeviceOrAFifoIsWrittenIntoNeverReplaced) {
    const test::TempFolder dir("replace");
    // Only root can make a device node; anyone else writes the real null
    // device, which they could not replace anyway.
    const fs::path device = ::geteuid() == 0 ? dir / "null" : fs::path("/dev/null");
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    const ReplaceResult toDevice = SafeReplaceFile(device, "text");
    EXPECT_EQ(toDevice.error, 0);
    EXPECT_TRUE(S_ISCHR(LinkStat(device).st_mode));

    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody reads it: refused at once, not waited on.
    EXPECT_EQ(SafeReplaceFile(fifo, "text").error, ENXIO);
    std::string got;
    std::thread reader([&] { EXPECT_EQ(ReadWholeFileFromFifo(fifo, got), 0); });
    int result = -1;
    for (int attempt = 0; attempt < 2000 && result != 0; ++attempt) {
        result = SafeReplaceFile(fifo, "text").error;  // ENXIO until the reader opens it
        if (result != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(got, "text");
    EXPECT_TRUE(S_ISFIFO(LinkStat(fifo).st_mode));
    EXPECT_EQ(Names(dir).size(), ::geteuid() == 0 ? 2u : 1u);  // no temporary left
}

// Killed by a signal while writing, a save removes its temporary first.
TEST(SafeReplace, ASignalLeavesNoTemporaryBehind) {
    const test::TempFolder dir("replace");
    Write(dir / "doc.txt", "old");
    for (const int signal : {SIGINT, SIGTERM}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(signal, SIG_DFL);
            RemoveTemporariesOnSignal();
            ReplacingFile file(dir / "doc.txt");
            if (!file.Write("half of it") || ::write(ready[1], "w", 1) != 1) ::_exit(1);
            ::pause();
            ::_exit(2);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_EQ(Names(dir).size(), 2u);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Names(dir), std::vector<std::string>{"doc.txt"}) << signal;
        EXPECT_EQ(Read(dir / "doc.txt"), "old");
    }
}

// Runs body in a forked child that removes its temporaries on a signal, once
// for each signal handled, and checks that the signal ended it and that it
// left dir empty.
template <class Body>
void ExpectEachSignalLeavesNothing(const fs::path& dir, Body body) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(signal, SIG_DFL);
            RemoveTemporariesOnSignal();
            body(signal);
            for (;;) ::pause();
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(Names(dir).empty()) << signal;
    }
}

// A signal that comes between a temporary file's creation and its arming is
// held back until the watch knows the file is ours, then removes it.
TEST(TemporaryWatch, ASignalInTheMomentAFileIsMadeWaitsForItsArming) {
    const test::TempFolder dir("watch");
    const std::string name = (dir / ".sorivant-save-AAAAAA").string();
    ExpectEachSignalLeavesNothing(dir, [&](int signal) {
        TemporaryWatch watch;
        const HeldSignals held;
        if (!watch.Watch(name, name)) ::_exit(1);
        Write(name, "half");
        ::raise(signal);
        watch.Arm();
    });
}

// Handled in another thread, the signal waits for the one making a file to
// arm it; a file begun after the signal is not made at all.
TEST(TemporaryWatch, ASignalInAnotherThreadWaitsForTheFileBeingMade) {
    const test::TempFolder dir("watch");
    const std::string name = (dir / ".sorivant-save-AAAAAA").string();
    const std::string later = (dir / ".sorivant-save-BBBBBB").string();
    ExpectEachSignalLeavesNothing(dir, [&](int signal) {
        int made[2];
        if (::pipe(made) != 0) ::_exit(1);
        std::thread maker([&] {
            const HeldSignals held;
            TemporaryWatch watch;
            if (!watch.Watch(name, name)) ::_exit(1);
            Write(name, "half");
            if (::write(made[1], "m", 1) != 1) ::_exit(1);
            // Refused once the handler runs, in the main thread.
            for (;;) {
                TemporaryWatch next;
                if (!next.Watch(later, later)) break;
            }
            watch.Arm();
            for (;;) ::pause();
        });
        char c = 0;
        if (::read(made[0], &c, 1) != 1) ::_exit(1);
        ::raise(signal);
        for (;;) ::pause();
    });
}

TEST(FileRead, ReadsWholeFilesAndNamesTheReason) {
    const test::TempFolder dir("read");
    Write(dir / "f", std::string("a\0b", 3));
    std::string bytes = "stale";
    EXPECT_EQ(ReadWholeFile(dir / "f", bytes), 0);
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    EXPECT_EQ(ReadWholeFile(dir / "none", bytes), ENOENT);
    EXPECT_EQ(ReadWholeFile(dir.path(), bytes), EISDIR);
    // A FIFO is refused at once, never waited on for a writer.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile(dir / "fifo", bytes), ESPIPE);
}

}  // namespace
}  // namespace sorivant
