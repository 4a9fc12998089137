// The real message boxes and file dialogs, built but never shown, except
// where the way back from a shown one counts; a timer closes those.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <QTimer>

#include "ui/QtDialogs.h"

using namespace sorivant;

// Builds message boxes and file dialogs through their factory functions and reads the settings
// back from what is returned, so most tests here need no event loop. The filter conversion is
// first compared as plain strings and then seen again in the name filters of the built dialogs.
// Only the last test runs dialogs modally, through QtDialogs, while a repeating timer rejects them
// from inside their own loop. Each slot ending in _data fills the rows that its namesake fetches,
// and the two enums are declared as metatypes so that they can be columns there.
Q_DECLARE_METATYPE(sorivant::MsgButtons)
Q_DECLARE_METATYPE(sorivant::MsgIcon)

class TestQtDialogs : public QObject {
    Q_OBJECT

  private slots:
    void classicFilterBecomesQtNameFilters_data();
    void classicFilterBecomesQtNameFilters();
    void messageBoxButtonsIconAndTitle_data();
    void messageBoxButtonsIconAndTitle();
    void questionBoxOffersItsOwnAnswers();
    void saveDialogConfirmsBeforeReplacing();
    void openDialogTakesAnExistingFile();
    void saveDialogProposesTheSuggestedFileInItsFolder();
    void fileDialogsGiveTheFocusBackToTheirWindow_data();
    void fileDialogsGiveTheFocusBackToTheirWindow();
};

void TestQtDialogs::classicFilterBecomesQtNameFilters_data() {
    QTest::addColumn<QString>("classic");
    QTest::addColumn<QString>("qt");
    // Labels and patterns take turns between the bars: each pattern goes in parentheses after its
    // label, and the pairs are joined by two semicolons. The closing bar must not add an empty
    // third filter.
    QTest::newRow("the program's filter") << QStringLiteral("Text|*.txt|すべてのファイル|*.*|")
                                          << QStringLiteral("Text (*.txt);;すべてのファイル (*.*)");
    QTest::newRow("no final bar") << QStringLiteral("Text|*.txt") << QStringLiteral("Text (*.txt)");
    // A semicolon parts patterns in the classic form, a space in Qt's, so both patterns stay
    // within one filter.
    QTest::newRow("several patterns")
        << QStringLiteral("Dic|*.dic;*.txt|") << QStringLiteral("Dic (*.dic *.txt)");
}

void TestQtDialogs::classicFilterBecomesQtNameFilters() {
    QFETCH(QString, classic);
    QFETCH(QString, qt);
    QCOMPARE(ToQtNameFilters(classic), qt);
}

void TestQtDialogs::messageBoxButtonsIconAndTitle_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgIcon>("icon");
    // The expected Qt values travel as int, which needs no metatype of its own and prints as a
    // number when a comparison fails.
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("escapeButton");
    QTest::addColumn<int>("qtIcon");
    // Escape has to land on Cancel, so dismissing the box is not taken for a Yes or a No.
    QTest::newRow("save question")
        << MsgButtons::YesNoCancel << MsgIcon::Exclamation
        << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(QMessageBox::Yes)
        << int(QMessageBox::Cancel) << int(QMessageBox::Warning);
    // The only button serves as both default and escape.
    QTest::newRow("error") << MsgButtons::Ok << MsgIcon::Critical << int(QMessageBox::Ok)
                           << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                           << int(QMessageBox::Critical);
    // Without a Cancel, Enter means Yes and Escape means No.
    QTest::newRow("save anyway") << MsgButtons::YesNo << MsgIcon::Exclamation
                                 << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes)
                                 << int(QMessageBox::No) << int(QMessageBox::Warning);
}

void TestQtDialogs::messageBoxButtonsIconAndTitle() {
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgIcon, icon);
    QFETCH(int, standard);
    QFETCH(int, defaultButton);
    QFETCH(int, escapeButton);
    QFETCH(int, qtIcon);
    const auto box = MakeMessageBox(nullptr, QStringLiteral("変更を保存するんかいの？"), buttons,
                                    icon, kAppTitle);
    QCOMPARE(box->windowTitle(), QStringLiteral("Sorivant"));
    QCOMPARE(box->text(), QStringLiteral("変更を保存するんかいの？"));
    QCOMPARE(int(box->standardButtons()), standard);
    // standardButton() turns the button back into its enum value and gives NoButton for one that
    // is not standard, so a box without a default fails here.
    QCOMPARE(int(box->standardButton(box->defaultButton())), defaultButton);
    QCOMPARE(int(box->standardButton(box->escapeButton())), escapeButton);
    QCOMPARE(int(box->icon()), qtIcon);
}

void TestQtDialogs::questionBoxOffersItsOwnAnswers() {
    const QStringList answers = {QStringLiteral("上書きする"), QStringLiteral("別の名前で保存する"),
                                 QStringLiteral("保存せん")};
    // The 1 is the index of the default answer, checked below as answers[1]. No index is passed
    // for Escape, which is expected to take the last answer.
    const auto box = MakeQuestionBox(nullptr, QStringLiteral("どうするんかいの？"), answers, 1,
                                     MsgIcon::Exclamation, kAppTitle);
    QCOMPARE(box->windowTitle(), QStringLiteral("Sorivant"));
    QCOMPARE(box->text(), QStringLiteral("どうするんかいの？"));
    QCOMPARE(int(box->icon()), int(QMessageBox::Warning));
    QStringList shown;
    for (const QAbstractButton* button : box->buttons()) shown << button->text();
    // buttons() need not keep the order the answers were given in, so both lists are sorted: a
    // missing, extra or renamed button fails, a different order does not.
    std::sort(shown.begin(), shown.end());
    QStringList sorted = answers;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(shown, sorted);
    QCOMPARE(box->defaultButton()->text(), answers[1]);
    QCOMPARE(box->escapeButton()->text(), answers[2]);
}

// The save dialog asks before an existing file is replaced.
void TestQtDialogs::saveDialogConfirmsBeforeReplacing() {
    const auto dialog = MakeSaveDialog(nullptr, QStringLiteral("Text|*.txt|すべてのファイル|*.*|"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The option is a negative one: left unset, Qt asks the question itself.
    QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(dialog->nameFilters(), (QStringList{QStringLiteral("Text (*.txt)"),
                                                 QStringLiteral("すべてのファイル (*.*)")}));
    QVERIFY(dialog->defaultSuffix().isEmpty());  // a name is used as typed
}

void TestQtDialogs::openDialogTakesAnExistingFile() {
    const auto dialog = MakeOpenDialog(nullptr, QStringLiteral("Text|*.txt|すべてのファイル|*.*|"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // ExistingFile refuses a typed name that does not exist, which AnyFile would let through.
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->nameFilters().size(), 2);
}

void TestQtDialogs::saveDialogProposesTheSuggestedFileInItsFolder() {
    QTemporaryDir dir;
    const QString filter = QStringLiteral("Text|*.txt|すべてのファイル|*.*|");
    const QString text = QDir(dir.path()).filePath(QStringLiteral("前の.txt"));
    auto dialog = MakeSaveDialog(nullptr, filter, text);
    // Canonical paths on both sides, since the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("前の.txt"));
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Text (*.txt)"));

    // A file the text filter would hide is shown under the one for every file.
    const QString other = QDir(dir.path()).filePath(QStringLiteral("memo.md"));
    dialog = MakeSaveDialog(nullptr, filter, other);
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("memo.md"));
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("すべてのファイル (*.*)"));

    // A folder only: start there with no name.
    dialog = MakeSaveDialog(nullptr, filter, dir.path());
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
}

void TestQtDialogs::fileDialogsGiveTheFocusBackToTheirWindow_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

// The window manager may leave no window active once a dialog closes (the save
// dialog closing right behind its overwrite question); the window the dialog
// belongs to asks for the focus back itself.
void TestQtDialogs::fileDialogsGiveTheFocusBackToTheirWindow() {
    QFETCH(bool, save);
    QWidget window;
    // The dialogs are given this child, not the window, so the focus must find its way to the
    // child's top-level window.
    auto* inside = new QWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget elsewhere;  // where the focus ends up when the manager loses it
    QTimer closer;
    // The lambda holds elsewhere by reference; closer is declared after it and so is destroyed
    // first.
    connect(&closer, &QTimer::timeout, [&] {
        // Ticks that come before the dialog is up find no modal widget and do nothing; the next
        // one tries again.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Another window is made active before the dialog goes, so the final check cannot pass
            // merely because the focus never left.
            elsewhere.show();
            elsewhere.activateWindow();
            static_cast<QDialog*>(modal)->reject();
        }
    });
    closer.start(20);
    QtDialogs dialogs;
    const QString filter = QStringLiteral("Text|*.txt|すべてのファイル|*.*|");
    const QString chosen =
        save ? dialogs.ShowSave(inside, filter, QString()) : dialogs.ShowOpen(inside, filter);
    closer.stop();
    // A rejected dialog yields an empty path.
    QVERIFY(chosen.isEmpty());
    // Window activation arrives through events, so the comparison is retried while the event loop
    // runs.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

// Supplies a main() with the QApplication that widgets need; the moc file is included because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(TestQtDialogs)
#include "qt_dialogs_test.moc"
