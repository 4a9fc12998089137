// The About list over the program's and the user's dictionary folders.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "AboutTestFiles.h"
#include "core/engine/ConversionEngine.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "lib/DictionaryFolders.h"
#include "tests/support/FakeDialogs.h"
#include "ui/frmAbout.h"

using namespace sorivant;

namespace {

// Passes the name as UTF-16, so a folder name outside the local 8-bit encoding reaches the path
// unharmed.
std::filesystem::path PathOf(const QString& folder) {
    return std::filesystem::path(folder.toStdU16String());
}

}  // namespace

// Every test starts from init(): two shipped dictionaries, an empty user folder and a form already
// built. A test therefore adds its user file first and then calls SetListFolder, so that the list
// takes in what changed.
class TestAboutUserDictionaries : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void userFilesFollowTheShippedOnesUnderAHeading();
    void aUserFileOfTheSameNameWins();
    void withoutUserFilesThereIsNoHeading();

  private:
    QStringList Rows() const;

    std::unique_ptr<QTemporaryDir> root_;
    QString shipped_, user_;
    Module1 state_;
    std::unique_ptr<test::FakeDialogs> dialogs_;
    // Declared last so that it is destroyed first: the form is built on state_ and *dialogs_,
    // which must outlive it.
    std::unique_ptr<frmAbout> about_;
};

void TestAboutUserDictionaries::init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    shipped_ = root_->filePath(QStringLiteral("share/sorivant"));
    user_ = root_->filePath(QStringLiteral("home/sorivant"));
    QVERIFY(QDir().mkpath(shipped_));
    QVERIFY(QDir().mkpath(user_));
    // Both files replace the same word, です, but with different text, so a converted です tells which
    // file was loaded.
    test::WriteDic(shipped_, test::kDefault, {QStringLiteral("です,じゃ")});
    test::WriteDic(shipped_, test::kOther, {QStringLiteral("です,じゃけぇ")});

    state_ = Module1{};
    // init() makes no bin folder, so the Program entry below names a folder that does not exist.
    state_.AppFolder = PathOf(root_->filePath(QStringLiteral("bin")));
    // The user's folder comes first, and a user file is expected to win over a shipped one of the
    // same name. The list runs the other way, with shipped names on top.
    state_.DicFolders = {{PathOf(user_), DictionaryOrigin::User},
                         {PathOf(shipped_), DictionaryOrigin::Installed},
                         {state_.AppFolder, DictionaryOrigin::Program}};
    state_.LoadDictionary();
    dialogs_ = std::make_unique<test::FakeDialogs>();
    about_ = std::make_unique<frmAbout>(state_, *dialogs_);
}

// The form goes before the folder whose files it lists; resetting root_ deletes the folder from
// disk.
void TestAboutUserDictionaries::cleanup() {
    about_.reset();
    root_.reset();
}

QStringList TestAboutUserDictionaries::Rows() const {
    QStringList rows;
    for (int row = 0; row < about_->File1->count(); ++row) {
        const QListWidgetItem* item = about_->File1->item(row);
        // Brackets mark a row that cannot be selected, so one string list checks both text and
        // kind: a heading X reads "[X]", a file stays "mine.dic".
        rows << (item->flags() & Qt::ItemIsSelectable ? item->text()
                                                      : QStringLiteral("[") + item->text() + "]");
    }
    return rows;
}

void TestAboutUserDictionaries::userFilesFollowTheShippedOnesUnderAHeading() {
    test::WriteDic(user_, QStringLiteral("mine.dic"), {QStringLiteral("です,けぇのう")});
    about_->SetListFolder(QString());
    const QStringList rows = Rows();
    // Two shipped files, the heading and one user file.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.mid(0, 2), QStringList({test::kOther, test::kDefault}));
    QVERIFY2(rows[2].startsWith('['), qPrintable(rows.join('|')));
    QCOMPARE(rows[3], QStringLiteral("mine.dic"));

    // Choosing the user's file loads it from the user's folder.
    about_->show();
    about_->Check1->click();
    // Row 3, because the heading takes row 2. The click goes to the viewport, since visualItemRect
    // gives viewport coordinates.
    QListWidgetItem* mine = about_->File1->item(3);
    QTest::mouseClick(about_->File1->viewport(), Qt::LeftButton, {},
                      about_->File1->visualItemRect(mine).center());
    QCOMPARE(ToQString(state_.DicFileName), QStringLiteral("mine.dic"));
    about_->cmdOK->click();
    // Only mine.dic holds けぇのう, so this proves which file was loaded.
    QCOMPARE(ToQString(ConvertText(state_.Dic, u"です")), QStringLiteral("けぇのう"));
    QCOMPARE(dialogs_->asked.size(), 0);
    QVERIFY(about_->isHidden());
}

void TestAboutUserDictionaries::aUserFileOfTheSameNameWins() {
    test::WriteDic(user_, test::kDefault, {QStringLiteral("です,ですけぇ")});
    about_->SetListFolder(QString());
    const QStringList rows = Rows();
    // The shared name is listed once: the other shipped file, the heading, then the user's copy.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], test::kOther);
    QCOMPARE(rows[2], test::kDefault);
    // The row's text is the same for either copy; only the full path in the tooltip tells them
    // apart.
    QCOMPARE(about_->File1->item(2)->toolTip(),
             ToQString(PathOf(user_).append(test::kDefault.toStdU16String()).u16string()));

    // init() loaded the dictionary before the user's copy existed, so it must be loaded again.
    state_.LoadDictionary();
    QCOMPARE(ToQString(ConvertText(state_.Dic, u"です")), QStringLiteral("ですけぇ"));
}

void TestAboutUserDictionaries::withoutUserFilesThereIsNoHeading() {
    about_->SetListFolder(QString());
    // Comparing the whole list also rules out a heading over an empty user folder.
    QCOMPARE(Rows(), QStringList({test::kOther, test::kDefault}));
}

QTEST_MAIN(TestAboutUserDictionaries)
#include "about_user_dictionaries_test.moc"
