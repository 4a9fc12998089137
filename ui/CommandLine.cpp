/*
 * Reads the command line at two depths. A plain scan of argv tells whether help or the version is
 * asked for, and needs no application object; the full parse yields either the file to open or a
 * message with its exit status.
 */
#include "ui/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

namespace sorivant {

bool AsksOnlyTheTerminal(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // What follows "--" is a file name, even "--help".
        if (std::strcmp(a, "--") == 0) return false;
        // These spellings must match the options ParseCommandLine declares.
        for (const char* option : {"-h", "--help", "-?", "-v", "--version"})
            if (std::strcmp(a, option) == 0) return true;
    }
    return false;
}

std::optional<int> ParseCommandLine(const QStringList& arguments, CommandLine& line, QString& out,
                                    QString& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ソリバント: 標準語の文章を広島弁に変換します。"));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("この説明を出して終わります。"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("版を出して終わります。"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("ファイル"),
                                 QStringLiteral("始めに開く文書 (Shift_JIS, UTF-8, UTF-16)。"),
                                 QStringLiteral("[ファイル]"));
    const QString name = QString::fromLatin1(kProgramName);
    const QString seeHelp = QStringLiteral("使い方は「%1 --help」で出ます。\n").arg(name);
    // Unlike process, parse neither prints nor exits, so errors and answers go back to the caller.
    if (!parser.parse(arguments)) {
        err = QStringLiteral("%1: %2\n").arg(name, parser.errorText()) + seeHelp;
        return 2;
    }
    // Tested before the files are counted: "--help a b" gives the help and 0, not 2.
    if (parser.isSet(help)) {
        out = parser.helpText();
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
    // With no file named, value gives an empty string.
    line.file = files.value(0);
    return std::nullopt;
}

}  // namespace sorivant
