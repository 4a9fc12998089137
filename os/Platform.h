// What sorivant-convert needs of the operating system, kept in one place so
// the rest of the tool is plain standard C++.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorivant {

// Standard input and output carry the bytes as they are: no CR LF
// translation, no end-of-file at a 0x1A byte.
void UseBinaryStandardStreams();

// The command line as UTF-8 (on Windows taken from the UTF-16 command line,
// so names outside the ANSI code page survive).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// A path from UTF-8 text, the same file on every platform.
std::filesystem::path PathFromUtf8(std::string_view utf8);

// Which file an open stream is: device and inode, on Windows the volume and
// file index. Two streams on the same file have equal identities.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long file = 0;
    bool regular = false;  // a plain file, not a terminal, pipe or device
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.file == b.file;
    }
};
std::optional<FileIdentity> IdentityOf(std::FILE* stream);
// The identity of the file or folder path names, links followed; none when
// it cannot be looked at.
std::optional<FileIdentity> IdentityOfPath(const std::filesystem::path& path);

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& id) const {
        return std::hash<unsigned long long>()(id.file ^ (id.device * 0x9E3779B97F4A7C15ull));
    }
};

// The folder holding the running executable.
std::filesystem::path ExecutableFolder(const char* argv0);

}  // namespace sorivant
