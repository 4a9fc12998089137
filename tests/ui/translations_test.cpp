// The toolkit's own texts in Japanese once the catalogue is installed:
// standard buttons, the text box's menu and the file dialogs.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "document/DocumentCommands.h"
#include "ui/JapaneseFileModel.h"
#include "ui/QtDialogs.h"
#include "ui/Translations.h"

using namespace sorivant;

// Qt Test runs initTestCase before the other slots, and the translators it installs on the
// application stay for all of them. A skip or failure there keeps the remaining cases from
// running, so none of them checks for the catalogue itself.
class TestTranslations : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void standardButtonsAreJapanese();
    void textBoxMenuIsJapanese();
    void fileDialogIsJapaneseAndReadable_data();
    void fileDialogIsJapaneseAndReadable();
};

void TestTranslations::initTestCase() {
    // A machine without the catalogue skips the whole class; a catalogue that exists but can't be
    // installed is a failure.
    if (!QFile::exists(QtJapaneseCatalogue()))
        QSKIP(qPrintable(QStringLiteral("not installed: ") + QtJapaneseCatalogue()));
    QVERIFY(InstallJapaneseQtTranslations(*qApp));
}

void TestTranslations::standardButtonsAreJapanese() {
    const auto box = MakeMessageBox(nullptr, QStringLiteral("変更を保存するんかいの？"),
                                    MsgButtons::YesNoCancel, MsgIcon::Exclamation, kAppTitle);
    const QString yes = box->button(QMessageBox::Yes)->text();
    const QString no = box->button(QMessageBox::No)->text();
    const QString cancel = box->button(QMessageBox::Cancel)->text();
    // A button's text may carry a shortcut mark besides the word, so these look for the word
    // inside the text instead of comparing it whole.
    QVERIFY2(yes.contains(QStringLiteral("はい")), qPrintable(yes));
    QVERIFY2(no.contains(QStringLiteral("いいえ")), qPrintable(no));
    QVERIFY2(cancel.contains(QStringLiteral("キャンセル")), qPrintable(cancel));
}

void TestTranslations::textBoxMenuIsJapanese() {
    QPlainTextEdit box;
    // The caller owns the menu that createStandardContextMenu builds, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    QVERIFY2(texts.join(u' ').contains(QStringLiteral("元に戻す")), qPrintable(texts.join(u' ')));
    // Looks at the joined texts of all entries, so one entry left in English fails even when a
    // Japanese one stands beside it.
    QVERIFY2(!texts.join(u' ').contains(QStringLiteral("Undo")), qPrintable(texts.join(u' ')));
}

void TestTranslations::fileDialogIsJapaneseAndReadable_data() {
    // The column names and types must match the QFETCH lines of the test function, which look them
    // up at run time.
    QTest::addColumn<bool>("save");
    QTest::addColumn<qreal>("fontScale");
    QTest::newRow("open") << false << 1.0;
    QTest::newRow("save") << true << 1.0;
    QTest::newRow("open, twice the font") << false << 2.0;
}

// Every word the dialog shows is Japanese but the file names, the path and
// the filter's own "Text"; every column shows its text whole.
void TestTranslations::fileDialogIsJapaneseAndReadable() {
    QFETCH(bool, save);
    QFETCH(qreal, fontScale);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    QFile file(QDir(folder.path()).filePath(QStringLiteral("note.txt")));
    // Large enough that its size is not a bare count of a few bytes: 123456 / 1024 is about 120.6,
    // a figure in KB.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(123456, 'a')) == 123456);
    // Closing flushes the buffered bytes, so the dialog lists the file at its full size.
    file.close();
    QWidget window;
    if (fontScale != 1.0) {
        QFont font = window.font();
        font.setPointSizeF(font.pointSizeF() * fontScale);
        window.setFont(font);
    }
    const auto dialog = save ? MakeSaveDialog(&window, kFileFilter, folder.path())
                             : MakeOpenDialog(&window, kFileFilter);
    // Only the save dialog was given the folder when made; this brings both kinds to the same two
    // entries.
    dialog->setDirectory(folder.path());
    dialog->show();
    // treeView is the object name of the detail list in Qt's own file dialog. A platform dialog
    // has no such child, and the check stops the test before list is used.
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(list);
    dialog->setViewMode(QFileDialog::Detail);  // as a user picks it
    // The file model reads folders in the background, so this retries until both the folder and
    // the file are rows. The loops below rely on that count.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
    QTest::qWait(50);

    QStringList shown;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisibleTo(dialog.get())) shown << label->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(dialog.get())) shown << button->text() << button->toolTip();
    const QAbstractItemModel* model = list->model();
    QHeaderView* header = list->header();
    for (int c = 0; c < model->columnCount(list->rootIndex()); ++c)
        shown << model->headerData(c, Qt::Horizontal).toString();
    QString folderKind;
    for (int r = 0; r < 2; ++r) {
        const QModelIndex name = model->index(r, 0, list->rootIndex());
        // Starts after the name column, since "folder" and "note.txt" are Latin by design and
        // would fail the pattern below.
        for (int c = 1; c < model->columnCount(list->rootIndex()); ++c) {
            const QString text = model->index(r, c, list->rootIndex()).data().toString();
            shown << text;
            // The row is found by its name, so the sort order doesn't matter. Column 2 holds the
            // kind of entry.
            if (name.data().toString() == QStringLiteral("folder") && c == 2) folderKind = text;
        }
    }
    // Every column as wide as its widest entry needs, the names included.
    const QAbstractItemView* view = list;
    // The hint is asked for through the base class because QTreeView redeclares sizeHintForColumn
    // as protected.
    for (int c = 0; c < model->columnCount(list->rootIndex()); ++c)
        QVERIFY2(header->sectionSize(c) >= view->sizeHintForColumn(c),
                 qPrintable(QStringLiteral("column %1: %2 < %3")
                                .arg(c)
                                .arg(header->sectionSize(c))
                                .arg(view->sizeHintForColumn(c))));
    QCOMPARE(folderKind, kFolderKind);
    // Sizes in KB, MB and GB, as Japanese desktops write them.
    const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
    // Taken out as whole words before the search for two Latin letters in a row: "120.56 KB"
    // passes, "120 bytes" fails. A single letter, as in a shortcut mark like (&O), passes as well.
    const QRegularExpression allowed(QStringLiteral("\\bText\\b|\\b[KMG]B\\b"));
    // remove() changes the string it is called on, so it works on a copy and the failure message
    // shows the full text.
    for (const QString& text : shown)
        QVERIFY2(!english.match(QString(text).remove(allowed)).hasMatch(), qPrintable(text));
    // The filters as the document commands give them.
    QCOMPARE(dialog->nameFilters(), QStringList({QStringLiteral("Text (*.txt)"),
                                                 QStringLiteral("すべてのファイル (*.*)")}));
}

QTEST_MAIN(TestTranslations)
#include "translations_test.moc"
