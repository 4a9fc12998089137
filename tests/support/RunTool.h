// Runs a program of the build with standard input and output redirected to
// files, through the platform's shell; the one place tests start processes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace sorivant::test {

// UTF-8 text to a path, the same file on every platform.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The exit status, or -1 when the program did not end normally.
inline int RunTool(const std::filesystem::path& program,
                   const std::vector<std::filesystem::path>& args, const std::filesystem::path& in,
                   const std::filesystem::path& out, const std::filesystem::path& err) {
#ifdef _WIN32
    // cmd.exe takes the whole line inside one more pair of quotes.
    const auto quote = [](const std::filesystem::path& p) { return L"\"" + p.wstring() + L"\""; };
    std::wstring line = L"\"" + quote(program);
    for (const auto& a : args) line += L" " + quote(a);
    line += L" < " + quote(in) + L" > " + quote(out) + L" 2> " + quote(err) + L"\"";
    return _wsystem(line.c_str());
#else
    const auto quote = [](const std::filesystem::path& p) {
        std::string q = "'";
        for (char c : p.native()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string line = quote(program);
    for (const auto& a : args) line += " " + quote(a);
    line += " < " + quote(in) + " > " + quote(out) + " 2> " + quote(err);
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}

// Sets a variable of this process's environment, which a program it starts inherits.
inline void SetEnvironment(const char* name, const std::filesystem::path& value) {
#ifdef _WIN32
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    _wputenv_s(wide.c_str(), value.wstring().c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

}  // namespace sorivant::test
