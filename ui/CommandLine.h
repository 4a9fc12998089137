// What the program accepts on its command line: one file to open, or a
// question about itself answered on the terminal.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace sorivant {

inline constexpr const char* kProgramName = "sorivant";

// True when the arguments ask for help or the version, which need no window
// (and so no desktop).
bool AsksOnlyTheTerminal(int argc, const char* const* argv);

// Terminal columns a text takes: the wide and full-width characters of East
// Asian scripts two, marks and joiners none, the rest one.
int TerminalColumns(QStringView text);

struct CommandLine {
    QString file;  // empty when none was given
};

// Parses arguments (the program's name first). Help and the version are
// written to out, bad use to err; the exit status is then returned in
// place of a CommandLine.
std::optional<int> ParseCommandLine(const QStringList& arguments, CommandLine& line, QString& out,
                                    QString& err);

}  // namespace sorivant
