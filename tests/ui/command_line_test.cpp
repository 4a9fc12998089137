// The built program on the command line: help and version answered on the
// terminal without a desktop, bad use reported, and a file to open parsed.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "ui/CommandLine.h"

using namespace sorivant;

namespace {

struct Run {
    // Stays -1 when the program does not finish in time; -2 marks a crash. The tests expect 0 or
    // 2, so neither can pass for a real exit code.
    int status = -1;
    QString out, err;
};

// With no desktop at all: neither a display nor a platform plugin named.
Run RunProgram(const QStringList& arguments, bool desktop = false) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit these from whoever runs the tests, and the run would not
    // prove that no desktop is needed.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Qt's offscreen plugin lets a GUI program start without a display.
    if (desktop) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SORIVANT_PROGRAM), arguments);
    Run run;
    // Also false when the program could not be started. A hung one is killed and waited for, so no
    // child outlives the test, and the caller gets status -1 with empty output.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode() means something only after a normal exit.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

}  // namespace

// Version, help and bad use are tested on the real program through RunProgram; column counting and
// the parsing of a file name are called directly in the test's own process.
class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    void versionIsPrintedWithoutADesktop_data();
    void versionIsPrintedWithoutADesktop();
    void helpNamesTheOptionsAndTheFile();
    void terminalColumnsCountWideCharactersTwice();
    void badUseIsReportedAndFails_data();
    void badUseIsReportedAndFails();
    void parsesOneFile();
};

void TestCommandLine::versionIsPrintedWithoutADesktop_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("--version") << QStringLiteral("--version");
    QTest::newRow("-v") << QStringLiteral("-v");
}

void TestCommandLine::versionIsPrintedWithoutADesktop() {
    QFETCH(QString, option);
    const Run run = RunProgram({option});
    QCOMPARE(run.status, 0);
    // An exact match, so one extra line or a missing line end fails.
    QCOMPARE(run.out, QStringLiteral("sorivant " SORIVANT_VERSION "\n"));
    QCOMPARE(run.err, QString());
}

void TestCommandLine::helpNamesTheOptionsAndTheFile() {
    const Run run = RunProgram({QStringLiteral("--help")});
    QCOMPARE(run.status, 0);
    for (const QString& part : {QStringLiteral("--help"), QStringLiteral("--version"),
                                QStringLiteral("[ファイル]"), QStringLiteral("広島弁")})
        QVERIFY2(run.out.contains(part), qPrintable(run.out));
    // Every description starts in the same terminal column, the file's name
    // taking two columns a character.
    QList<int> starts;
    for (const QString& line : run.out.split(u'\n')) {
        // The search starts at 2 to step over the indentation and find the gap after the name. In
        // "  -h  x" the gap is at 4 and the description at 6, which gives 6 columns.
        const qsizetype at = line.indexOf(QStringLiteral("  "), 2);
        // Lines without both an indentation and a gap, such as blank ones, describe no option.
        if (!line.startsWith(QStringLiteral("  ")) || at < 0) continue;
        qsizetype text = at;
        while (text < line.size() && line[text] == u' ') ++text;
        // Counts columns, not characters: ファイル is four characters but eight columns wide.
        starts << TerminalColumns(QStringView(line).left(text));
    }
    // Two options and the file. A failed QCOMPARE leaves the test, so first() below is never
    // called on an empty list.
    QCOMPARE(starts.size(), 3);
    QCOMPARE(starts.count(starts.first()), 3);
}

void TestCommandLine::terminalColumnsCountWideCharactersTwice() {
    struct Case {
        QString text;
        int columns;
    };
    // Half-width kana take one column each and full-width letters two. The combining U+3099 adds
    // nothing to か, and 𠮷 is one character of two columns although it fills two UTF-16 units.
    const Case cases[] = {
        {QStringLiteral("--help"), 6},   {QStringLiteral("ファイル"), 8},
        {QStringLiteral("ｶﾅ"), 2},       {QStringLiteral("ＡＢ"), 4},
        {QStringLiteral("か\u3099"), 2}, {QStringLiteral("𠮷"), 2},
        {QStringLiteral("a😀"), 3},      {QString(), 0},
    };
    for (const Case& c : cases) QCOMPARE(TerminalColumns(c.text), c.columns);
}

void TestCommandLine::badUseIsReportedAndFails_data() {
    QTest::addColumn<QStringList>("arguments");
    // Text the error message must contain; the option is given without its dashes, which leaves
    // the wording around it free.
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--frobnicate")} << QStringLiteral("frobnicate");
    QTest::newRow("two files") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}
                               << QStringLiteral("一つだけ");
}

void TestCommandLine::badUseIsReportedAndFails() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    // Unlike the version and help runs, these get the offscreen platform.
    const Run run = RunProgram(arguments, true);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("--help")), qPrintable(run.err));
}

void TestCommandLine::parsesOneFile() {
    CommandLine line;
    QString out, err;
    // The first entry is the program's own name, not a file. A false result comes with the file
    // set and nothing to print.
    QVERIFY(!ParseCommandLine({QStringLiteral("sorivant"), QStringLiteral("文書.txt")}, line, out,
                              err));
    QCOMPARE(line.file, QStringLiteral("文書.txt"));
    // After "--" a name that looks like an option is a file.
    QVERIFY(!ParseCommandLine(
        {QStringLiteral("sorivant"), QStringLiteral("--"), QStringLiteral("--version")}, line, out,
        err));
    // The same line is used for both calls, so the second must replace 文書.txt.
    QCOMPARE(line.file, QStringLiteral("--version"));
    QVERIFY(out.isEmpty() && err.isEmpty());
}

QTEST_MAIN(TestCommandLine)
#include "command_line_test.moc"
