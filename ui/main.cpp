/*
 * Starts the program on one of two paths, terminal only or windowed, and both parse the command
 * line through Answered. The first builds just a QCoreApplication, so it needs no display. The
 * second fills a Module1 with folders and the saved exact setting, then passes it to RunSorivant,
 * whose result is the exit code.
 */
#include <QApplication>
#include <cstdio>

#include "document/ConversionSetting.h"
#include "document/Module1.h"
#include "lib/SearchFolders.h"
#include "os/LargeBuffers.h"
#include "ui/CommandLine.h"
#include "ui/QtDialogs.h"
#include "ui/RunSorivant.h"
#include "ui/Translations.h"

namespace {

// Answers on the terminal when the command line asks for that, else nothing.
std::optional<int> Answered(const QCoreApplication& app, sorivant::CommandLine& line) {
    QString out, err;
    const std::optional<int> status = sorivant::ParseCommandLine(app.arguments(), line, out, err);
    std::fputs(out.toLocal8Bit().constData(), stdout);
    std::fputs(err.toLocal8Bit().constData(), stderr);
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    sorivant::MapLargeBuffersApart();
    QCoreApplication::setApplicationName(QString::fromLatin1(sorivant::kProgramName));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORIVANT_VERSION));
    sorivant::CommandLine line;
    if (sorivant::AsksOnlyTheTerminal(argc, argv)) {
        QCoreApplication app(argc, argv);
        sorivant::InstallJapaneseQtTranslations(app);
        // Exits with 0 when parsing gives no status, since this path has no window to go on to.
        return Answered(app, line).value_or(0);
    }

    QApplication app(argc, argv);  // takes the toolkit's own options off the arguments
    sorivant::InstallJapaneseQtTranslations(app);
    // Tests that a status is present, not its value, so 0 also ends the run here.
    if (const std::optional<int> status = Answered(app, line)) return *status;
    sorivant::Module1 state;
    state.AppFolder = std::filesystem::path(QApplication::applicationDirPath().toStdU16String());
    state.DicFolders = sorivant::lib::SearchFolders();
    state.Exact = sorivant::LoadExactSetting();
    sorivant::QtDialogs dialogs;
    return sorivant::RunSorivant(state, dialogs, line.file);
}
