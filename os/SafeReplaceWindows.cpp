// The safe replace on Windows, through the C runtime so that failures keep
// an errno like everywhere else. A running save holds its temporary file
// open without delete sharing, so a later save can remove only leftovers;
// from its closing to its rename the file looks like one, so that step and
// the removal of leftovers take turns (SaveTurn).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "os/FileDescriptor.h"
#include "os/LinkChain.h"
#include "os/ReplacingFile.h"
#include "os/SafeReplace.h"
#include "os/SafeReplaceParts.h"

namespace sorivant {
namespace {

// Needed only for the final MoveFileExW, since the C runtime calls set errno themselves. A code
// not listed becomes EIO, so a failure is never turned into 0.
int ErrnoFromLastError(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        default:
            return EIO;
    }
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // _write returns an int, so a piece stays within 1 GiB to keep the count positive. The
        // loop goes on from however much was taken: 2.5 GiB needs at least three calls.
        const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 30));
        const int n = ::_write(fd, bytes.data(), piece);
        if (n < 0) return errno;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Writes the seed in base 36, lowest digit first, which keeps to the characters IsTemporaryName
// accepts: a seed of 37 gives "110000". Two threads asking in the same tick get the same name; the
// exclusive create then fails for one of them, and its next attempt number changes the seed.
std::wstring RandomSuffix(unsigned attempt) {
    unsigned long long seed = ::GetTickCount64() ^
                              (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20) ^
                              (static_cast<unsigned long long>(attempt) * 0x9E3779B97F4A7C15ull);
    std::wstring out;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) {
        const unsigned digit = static_cast<unsigned>(seed % 36);
        seed /= 36;
        out.push_back(digit < 10 ? static_cast<wchar_t>(L'0' + digit)
                                 : static_cast<wchar_t>(L'a' + digit - 10));
    }
    return out;
}

// The number of names the file has; 1 when it cannot be told.
DWORD LinkCount(const std::wstring& target) {
    // Access 0 asks for the file's information only, so the count can be had even while others
    // have the file open. On failure the answer of 1 sends the caller to the replacing path rather
    // than the in-place one.
    HANDLE h =
        ::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 1;
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD links = ::GetFileInformationByHandle(h, &info) ? info.nNumberOfLinks : 1;
    ::CloseHandle(h);
    return links;
}

// One at a time across the session's saves, threads and processes alike.
// Without the named mutex (it could not be made) a save goes on unguarded.
class SaveTurn {
  public:
    // Created unowned, so the turn is gained only by the wait in the body, whether this call made
    // the mutex or opened an existing one.
    SaveTurn() : mutex_(::CreateMutexW(nullptr, FALSE, L"Local\\sorivant-save-turn")) {
        // WAIT_ABANDONED (a save killed holding it) hands it over as well.
        if (mutex_ != nullptr) ::WaitForSingleObject(mutex_, INFINITE);
    }
    // Windows lets only the owning thread release a mutex, so a turn has to end on the thread that
    // began it.
    ~SaveTurn() {
        if (mutex_ == nullptr) return;
        ::ReleaseMutex(mutex_);
        ::CloseHandle(mutex_);
    }
    // A copy would release the mutex and close its handle a second time.
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;

  private:
    HANDLE mutex_;
};

// Overwrites the old file from its start without truncating it first, then cuts what is left over:
// 4 bytes written over 10 leave the old last 6 until _chsize_s sets the length to 4. The caller
// must hold a complete copy elsewhere, because a failure in between leaves a mixture.
int WriteInPlace(const std::wstring& target, std::string_view bytes, bool& touched) {
    FileDescriptor fd(::_wopen(target.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT));
    if (fd.get() < 0) return errno;
    // Set after the open succeeded and before the first write, so a file that could not even be
    // opened is reported as untouched.
    touched = true;
    int error = WriteAll(fd.get(), bytes);
    if (!error && ::_chsize_s(fd.get(), static_cast<long long>(bytes.size())) != 0) error = errno;
    if (!error && ::_commit(fd.get()) != 0) error = errno;
    // Closing can fail too, but an earlier error is the one reported.
    if (fd.Close() != 0 && !error) error = errno;
    return error;
}

}  // namespace

int RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    const std::wstring prefix(kTemporaryPrefix.begin(), kTemporaryPrefix.end());
    const std::filesystem::path pattern = folder / (prefix + L"*");
    // Taken before the listing and held until the return, so no temporary file that a save has
    // just closed for renaming is deleted here.
    const SaveTurn turn;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        // In a do-while loop, continue goes to the condition, so FindNextFileW still moves on to
        // the next entry.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        // The wildcard also finds names with a longer or shorter ending; only the prefix with
        // exactly six letters or digits may be deleted.
        if (!IsTemporaryName(std::wstring_view(found.cFileName))) continue;
        // A save still writing holds it open, and the deletion fails.
        if (::DeleteFileW((folder / found.cFileName).c_str())) ++removed;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return removed;
}

// Refuses folders and read-only files, writes and flushes the whole text to a temporary file, and
// only then touches the target. With other hard links the text is written into the old file;
// otherwise the temporary file takes its place.
ReplaceResult ReplaceLinkChainEnd(const std::filesystem::path& end, std::string_view bytes) {
    ReplaceResult result;
    result.target = end;
    std::error_code failed;
    // A bare name such as a.txt has an empty parent path; made absolute, it yields the folder
    // where the temporary file must go. result.target keeps the path as it was given.
    const std::filesystem::path target = std::filesystem::absolute(result.target, failed);
    if (failed) {
        result.error = failed.default_error_condition().value();
        return result;
    }
    const std::filesystem::path folder = target.parent_path();
    const std::wstring targetName = target.wstring();

    const DWORD attributes = ::GetFileAttributesW(targetName.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.error = EISDIR;
        return result;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        result.error = EACCES;
        result.readOnly = true;
        return result;
    }

    // This takes and gives back its own turn, before a temporary file of this save exists.
    RemoveLeftoverTemporaries(folder);
    const std::wstring prefix(kTemporaryPrefix.begin(), kTemporaryPrefix.end());
    std::wstring temporary;
    int fdNumber = -1;
    // Only a name already in use is worth another attempt; any other failure would meet the next
    // name as well, so it ends the save at once.
    for (unsigned attempt = 0; fdNumber < 0 && attempt < 100; ++attempt) {
        std::wstring name = prefix;
        name += RandomSuffix(attempt);
        temporary = (folder / name).wstring();
        fdNumber =
            ::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fdNumber < 0 && errno != EEXIST) {
            result.error = errno;
            return result;
        }
    }
    if (fdNumber < 0) {
        result.error = EEXIST;
        return result;
    }
    FileDescriptor fd(fdNumber);
    // A reference, so each assignment to error below is already in the result that is returned.
    int& error = result.error;
    error = WriteAll(fd.get(), bytes);
    if (!error && ::_commit(fd.get()) != 0) error = errno;
    if (error) {
        // The file has to be closed first, since Windows does not delete it while this descriptor
        // holds it open without delete sharing.
        fd.Close();
        ::_wunlink(temporary.c_str());
        return result;
    }

    // The temporary file stays open, and so its own, while the old file is
    // written in place.
    result.writtenInPlace = exists && LinkCount(targetName) > 1;
    if (result.writtenInPlace) {
        bool touched = false;
        error = WriteInPlace(targetName, bytes, touched);
        if (error && touched) {
            // Begun before the close: from then until the new name is in place, the file would
            // pass for a leftover and could be deleted, though it may be the only whole copy of
            // the text.
            const SaveTurn turn;
            fd.Close();
            const std::wstring kept =
                (folder / KeptTextName(std::wstring_view(temporary))).wstring();
            // If the rename fails, the text is still under its temporary name, so that name is
            // reported.
            result.newTextKeptIn =
                ::MoveFileExW(temporary.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH) ? kept
                                                                                       : temporary;
            return result;
        }
        // Reached on success, or when the target could not be opened and is unchanged; either way
        // the copy is not needed.
        fd.Close();
        ::_wunlink(temporary.c_str());
        return result;
    }

    // Lasts until the function returns, so the close and whichever rename follows are covered by
    // one turn.
    const SaveTurn turn;
    if (fd.Close() != 0) {
        error = errno;
        ::_wunlink(temporary.c_str());
        return result;
    }
    // ReplaceFileW keeps the old file's attributes, security and owner.
    if (exists && ::ReplaceFileW(targetName.c_str(), temporary.c_str(), nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return result;
    // ReplaceFileW did not succeed, and a plain move gives the target the temporary file's own
    // attributes and security.
    if (exists) result.attributesLost = true;
    if (!::MoveFileExW(temporary.c_str(), targetName.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Read before _wunlink below, which may overwrite the thread's last error.
        error = ErrnoFromLastError(::GetLastError());
        // The move failed too, so no file with other attributes has taken the target's place.
        result.attributesLost = false;
        ::_wunlink(temporary.c_str());
    }
    return result;
}

// The text is held until Commit and replaced whole then: ReplaceLinkChainEnd
// writes it in one piece.
struct ReplacingFile::State {
    std::filesystem::path path;
    std::string bytes;
    ReplaceResult result;
    bool done = false;
};

ReplacingFile::ReplacingFile(const std::filesystem::path& path, const ReplaceOptions&)
    : state_(std::make_unique<State>()) {
    // Only the path is noted; the link chain is followed in Commit, so until then result() shows
    // no error and no target.
    state_->path = path;
}

// Nothing reaches the disk before Commit, so giving up means no more than dropping the held text.
ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::Write(std::string_view bytes) {
    if (state_->done) return false;
    state_->bytes.append(bytes);
    return true;
}

ReplaceResult ReplacingFile::Commit() {
    State& s = *state_;
    if (s.done) return s.result;
    // Set before the work, so a second Commit returns the first one's result, success or failure,
    // instead of writing again.
    s.done = true;
    const LinkChainEnd end = FollowLinkChain(s.path);
    // ReplaceLinkChainEnd expects a path that is not a link, so a chain that could not be followed
    // stops here with the name reached.
    if (end.error) {
        s.result.target = end.path;
        s.result.error = end.error;
    } else {
        s.result = ReplaceLinkChainEnd(end.path, s.bytes);
    }
    return s.result;
}

const ReplaceResult& ReplacingFile::result() const { return state_->result; }

// The bytes wait in memory until Commit, so none have gone into the target if the writer gives up
// before it.
bool ReplacingFile::Direct() const { return false; }

}  // namespace sorivant
