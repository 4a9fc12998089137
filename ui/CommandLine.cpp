/*
 * Turns the program's arguments into a file to open, or into text to print and an exit code.
 * ParseCommandLine does the parsing and builds its own help page, which HelpSection lays out using
 * the display widths TerminalColumns measures. AsksOnlyTheTerminal is a separate scan of the raw
 * argv for the same help and version options, so their spellings have to agree in both places.
 */
#include "ui/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <vector>

namespace sorivant {

// Sums two columns for each wide character, one for others and none for marks and zero-width
// characters: "ファイル" takes 8, "-v, --version" 13.
int TerminalColumns(QStringView text) {
    int columns = 0;
    // Whole code points, since the ranges above 0xFFFF could never match the halves of a surrogate
    // pair.
    for (const char32_t c : text.toUcs4()) {
        // Must come before the range test: a combining mark such as U+3099 lies inside a wide
        // range and would add two columns.
        if (QChar::isMark(c) || c == 0x200B || c == 0x200C || c == 0x200D) continue;
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                          (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                          (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                          (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
        columns += wide ? 2 : 1;
    }
    return columns;
}

namespace {

struct HelpRow {
    QString names;
    QString description;
};

// The rows of a section, their descriptions starting after widest columns
// however wide the characters of the names.
QString HelpSection(const QString& heading, const std::vector<HelpRow>& rows, int widest) {
    QString out = heading + u'\n';
    for (const HelpRow& row : rows)
        out += QStringLiteral("  ") + row.names +
               QString(widest - TerminalColumns(row.names) + 2, u' ') + row.description + u'\n';
    return out;
}

}  // namespace

bool AsksOnlyTheTerminal(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // What follows "--" is a file name even if it looks like an option, as the parser also
        // reads it.
        if (std::strcmp(a, "--") == 0) return false;
        for (const char* option : {"-h", "--help", "-?", "-v", "--version"})
            if (std::strcmp(a, option) == 0) return true;
    }
    return false;
}

// Returns an exit code when the program should end: 0 with out filled, 2 with err filled. Only
// nullopt means carry on, and only then is line.file set.
std::optional<int> ParseCommandLine(const QStringList& arguments, CommandLine& line, QString& out,
                                    QString& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ソリバント: 標準語の文章を広島弁に変換します。"));
    const QString helpText = QStringLiteral("この説明を出して終わります。");
    const QString versionText = QStringLiteral("版を出して終わります。");
    const QString fileName = QStringLiteral("ファイル");
    const QString fileText = QStringLiteral("始めに開く文書 (Shift_JIS, UTF-8, UTF-16)。");
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")}, helpText);
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, versionText);
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(fileName, fileText, QStringLiteral("[ファイル]"));
    const QString name = QString::fromLatin1(kProgramName);
    const QString seeHelp = QStringLiteral("使い方は「%1 --help」で出ます。\n").arg(name);
    // parse() leaves errors to the caller, where process() would print them and exit by itself.
    if (!parser.parse(arguments)) {
        err = QStringLiteral("%1: %2\n").arg(name, parser.errorText()) + seeHelp;
        return 2;
    }
    // Help is tested before version and before the file count, so it wins when combined with
    // either.
    if (parser.isSet(help)) {
        // The toolkit's own help pads by characters, not by the columns they take.
        const std::vector<HelpRow> options = {{QStringLiteral("-h, --help, -?"), helpText},
                                              {QStringLiteral("-v, --version"), versionText}};
        const std::vector<HelpRow> files = {{fileName, fileText}};
        // One width across both sections, so that their descriptions start in the same column.
        int widest = 0;
        for (const auto* rows : {&options, &files})
            for (const HelpRow& row : *rows) widest = std::max(widest, TerminalColumns(row.names));
        out = QStringLiteral("使い方: %1 [オプション] [ファイル]\n").arg(arguments.value(0, name)) +
              parser.applicationDescription() + QStringLiteral("\n\n") +
              HelpSection(QStringLiteral("オプション:"), options, widest) + u'\n' +
              HelpSection(QStringLiteral("引数:"), files, widest);
        return 0;
    }
    if (parser.isSet(version)) {
        out = QStringLiteral("%1 %2\n").arg(name, QCoreApplication::applicationVersion());
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        err = QStringLiteral("%1: 開けるファイルは一つだけです。\n").arg(name) + seeHelp;
        return 2;
    }
    // Empty when no file was named.
    line.file = files.value(0);
    return std::nullopt;
}

}  // namespace sorivant
