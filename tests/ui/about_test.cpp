// The About dialog on its own: look, list, and what OK, Enter, Escape and close do
// to the dictionary in force.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "AboutTestFiles.h"
#include "core/codecs/Cp932.h"
#include "core/engine/ConversionEngine.h"
#include "document/ConversionSetting.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "lib/Conversion.h"
#include "lib/DictionaryFiles.h"
#include "tests/support/FakeDialogs.h"
#include "ui/frmAbout.h"

using namespace sorivant;

namespace {

using test::kBroken;
using test::kDefault;
using test::kOther;
using test::WriteDic;

// Asks the core directly, with no main window, so the result depends only on the dictionary held
// in state.Dic.
QString Convert(const Module1& state, const QString& text) {
    return ToQString(ConvertText(state.Dic, ToU16(text)));
}

// What the core says about a file, to compare with what the dialog shows.
QString LoadErrorOf(const QString& folder, const QString& name) {
    try {
        LoadDictionary(std::filesystem::path(folder.toStdU16String()), ToU16(name));
    } catch (const DictionaryError& error) {
        return QString::fromUtf8(error.what());
    }
    // Empty means that the file loaded. Callers that search a prompt for this text must rule that
    // out first, since an empty string is found in any prompt.
    return {};
}

QListWidgetItem* ItemNamed(QListWidget* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void UserSelects(QListWidget* list, const QString& name) {
    QListWidgetItem* item = ItemNamed(list, name);
    // Stops here when the name is not listed, before the null item is used for the click position.
    QVERIFY2(item, qPrintable(name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QVERIFY(item->isSelected());
}

}  // namespace

// Drives a parentless dialog with clicks and keys and checks what it does to state_, the shared
// module it is given. Three things are watched apart: DicFileName, the name chosen; Dic, the
// dictionary in force; and AboutOpen, the flag lowered when the dialog goes. Message boxes land in
// dialogs_->asked and are not shown.
class TestAbout : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void looksAsLaidOut();
    void labelsUseTheirFonts();
    void drawsTheEtchedRule();
    void tabOrderIsAsListed();
    void listsOnlyDictionaryFiles();

    void selectingAFileSetsTheNameButLoadsNothing();
    void checkingTheBoxTakesTheSelectionAndEnablesTheList();
    void clearingTheBoxKeepsTheName();
    void settingTheBoxFromCodeRunsNothing();

    void okLoadsTheChosenDictionaryAndHides();
    void okReloadsTheDictionaryAlreadyInUse();
    void theExactChoiceIsAppliedByOkAndKept();
    void okWithTheBoxClearedRestoresTheDefault();
    void okWithTheDefaultInUseLoadsNothing();
    void okFailureKeepsTheDialogAndTheDictionary_data();
    void okFailureKeepsTheDialogAndTheDictionary();
    void failedRestoreOfTheDefaultIsReportedToo();
    void hidingKeepsTheChoiceForNextTime();

    void enterConfirmsLikeOk_data();
    void enterConfirmsLikeOk();
    void escapeHidesApplyingNothing_data();
    void escapeHidesApplyingNothing();
    void closeControlAppliesNothingAndDestroys();

  private:
    void ShowDialog();

    std::unique_ptr<QTemporaryDir> dir_;
    Module1 state_;
    std::unique_ptr<test::FakeDialogs> dialogs_;
    // A QPointer, because closing destroys the dialog in the middle of a test, and cleanup() must
    // then see null.
    QPointer<frmAbout> about_;
};

void TestAbout::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // です becomes じゃ here and じゃけぇ in the other dictionary, so converting that one word tells which
    // is in force.
    WriteDic(dir_->path(), kDefault, {QStringLiteral("です,じゃ"), QStringLiteral("ない,ない")});
    WriteDic(dir_->path(), kOther, {QStringLiteral("です,じゃけぇ")});
    // The first row alone would load; the second, without a comma, makes the whole file fail.
    WriteDic(dir_->path(), kBroken,
             {QStringLiteral("です,じゃ"), QStringLiteral("カンマのない行")});

    state_ = Module1{};
    state_.AppFolder = std::filesystem::path(dir_->path().toStdU16String());
    // Needs AppFolder set and the default file written. A fresh Module1 already names the default.
    state_.LoadDictionary();  // the default, as start-up leaves it
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃ"));

    dialogs_ = std::make_unique<test::FakeDialogs>();
    about_ = new frmAbout(state_, *dialogs_);
    // Comes after the files are written, so that the list holds all three.
    about_->SetListFolder(dir_->path());
}

void TestAbout::cleanup() {
    // The dialog has no parent, so it is deleted here. After a test that closed it the pointer is
    // null, and deleting null does nothing.
    delete about_.data();
    dir_.reset();
}

// As the main window's Info does it.
void TestAbout::ShowDialog() {
    // Raised by whoever shows the dialog, not by the dialog, which only lowers it when it goes.
    // Without this line the later checks that the flag is down would prove nothing.
    state_.AboutOpen = true;
    about_->show();
    QVERIFY(QTest::qWaitForWindowExposed(about_));
}

void TestAbout::looksAsLaidOut() {
    QCOMPARE(about_->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    // Pins the half-width form, which is easily mistaken for the full-width letter when the title
    // is edited.
    QCOMPARE(about_->windowTitle().at(0).unicode(), 0xFF8A);  // half-width ﾊ
    QVERIFY(!about_->windowIcon().pixmap(32, 32).isNull());

    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(about_->minimumSize(), QSize(346, 234));
    QCOMPARE(about_->maximumSize(), QSize(346, 234));
    const Qt::WindowFlags flags = about_->windowFlags();
    // The mask leaves only the window type, so the hints tested below cannot upset the comparison.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

    ShowDialog();
    QCOMPARE(about_->pos(), QPoint(110, 138));

    struct Expected {
        QWidget* control;
        QRect place;
    };
    const Expected places[] = {
        {about_->lblTitle, {46, 16, 259, 32}}, {about_->lblVersion, {46, 52, 259, 15}},
        {about_->Check1, {48, 80, 113, 25}},   {about_->File1, {168, 80, 137, 78}},
        {about_->Image1, {16, 184, 153, 46}},  {about_->cmdOK, {240, 200, 87, 23}},
    };
    for (const Expected& e : places) {
        QVERIFY2(e.control->geometry() == e.place,
                 qPrintable(e.control->metaObject()->className()));
        // Guards the table itself as well: each place must lie inside the 346 by 234 window.
        QVERIFY(about_->rect().contains(e.place));
    }

    QCOMPARE(about_->lblTitle->text(), QStringLiteral("ソリバント  Sorivant"));
    QCOMPARE(about_->lblVersion->text(), QStringLiteral("Ver. 1.00 Beta 0915"));
    QVERIFY(about_->lblVersion->alignment() & Qt::AlignRight);
    QCOMPARE(about_->lblTitle->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(about_->lblVersion->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(about_->Check1->text(), QStringLiteral("他言語辞書使用"));
    QVERIFY(!about_->Check1->isChecked());
    QVERIFY(!about_->File1->isEnabled());
    QCOMPARE(about_->cmdOK->text(), QStringLiteral("OK"));
    QVERIFY(about_->cmdOK->isDefault());

    const QPixmap picture = about_->Image1->pixmap();
    // The picture's own size, far larger than the 153 by 46 label. Scaled contents shrink it to
    // fit where it would otherwise be cropped.
    QCOMPARE(picture.size(), QSize(358, 111));
    QVERIFY(about_->Image1->hasScaledContents());
}

void TestAbout::labelsUseTheirFonts() {
    const QFont title = about_->lblTitle->font();
    QVERIFY(title.bold());
    QCOMPARE(title.pointSizeF(), 14.25);
    // QFontInfo reports the family really in use, which differs from the one asked for when that
    // is not installed.
    const QString titleFamily = QFontInfo(title).family();
    const bool wanted = titleFamily == QStringLiteral("ＭＳ Ｐゴシック");
    const bool japanese =
        QFontDatabase::writingSystems(titleFamily).contains(QFontDatabase::Japanese);
    // The title passes in three cases: the wanted family is in use, its substitute can write
    // Japanese, or the machine has no Japanese font at all.
    const bool noneInstalled = QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
    QVERIFY2(wanted || japanese || noneInstalled, qPrintable(titleFamily));

    const QFont version = about_->lblVersion->font();
    QVERIFY(!version.bold());
    QCOMPARE(version.pointSizeF(), 11.25);
    const QString versionFamily = QFontInfo(version).family();
    // Compared only where the font is installed; elsewhere the serif hint below is what can be
    // checked.
    if (QFontDatabase::families().contains(QStringLiteral("Times New Roman")))
        QCOMPARE(versionFamily, QStringLiteral("Times New Roman"));
    QCOMPARE(version.styleHint(), QFont::Serif);
}

void TestAbout::drawsTheEtchedRule() {
    ShowDialog();
    // Renders the dialog into an image. Positions below match widget coordinates at a device pixel
    // ratio of 1.
    const QImage image = about_->grab().toImage();
    const QColor grey(0x80, 0x80, 0x80), white(Qt::white);
    // The grey row spans the full width, from column 0 to 345, the last one of a 346 pixel window.
    for (int x : {0, 6, 100, 345}) QCOMPARE(image.pixelColor(x, 168), grey);
    // The white row just below is checked from column 7 on, where it starts further in than the
    // grey one.
    for (int x : {7, 100, 345}) QCOMPARE(image.pixelColor(x, 169), white);
    // The rows on either side differ, so the rule is exactly two pixels high.
    QVERIFY(image.pixelColor(100, 167) != grey);
    QVERIFY(image.pixelColor(100, 170) != white);
}

void TestAbout::tabOrderIsAsListed() {
    const QList<QWidget*> listed = {about_->cmdOK,  about_->lblTitle, about_->lblVersion,
                                    about_->Check1, about_->File1,    about_->chkExact};
    QList<QWidget*> chain;
    QWidget* w = about_->cmdOK;
    do {
        // The chain also passes through widgets that are not of interest here, and these are
        // skipped. It is a ring, so the walk ends back at cmdOK, or as soon as it has collected
        // more entries than were listed.
        if (listed.contains(w)) chain.append(w);
        w = w->nextInFocusChain();
    } while (w != about_->cmdOK && chain.size() <= listed.size());
    QCOMPARE(chain, listed);

    ShowDialog();
    QCOMPARE(about_->focusWidget(), about_->cmdOK);
    about_->activateWindow();
    // Tab moves the focus only in an active window, and QApplication::focusWidget() is null
    // without one.
    QVERIFY(QTest::qWaitForWindowActive(about_));
    // Enables the list, since Tab passes over a disabled control. click() leaves the focus on
    // cmdOK, so the first Tab below starts from there.
    about_->Check1->click();
    // The labels cannot take the focus, so Tab goes on to the box.
    for (QWidget* next :
         {static_cast<QWidget*>(about_->Check1), static_cast<QWidget*>(about_->File1),
          static_cast<QWidget*>(about_->chkExact), static_cast<QWidget*>(about_->cmdOK)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestAbout::listsOnlyDictionaryFiles() {
    const QString folder = dir_->path();
    // An upper-case extension counts as a dictionary. The text file, the name that merely contains
    // .dic and the folder called folder.dic must stay out.
    WriteDic(folder, QStringLiteral("a.DIC"), {QStringLiteral("です,じゃ")});
    WriteDic(folder, QStringLiteral("Zeta.dic"), {QStringLiteral("です,じゃ")});
    WriteDic(folder, QStringLiteral("notes.txt"), {QStringLiteral("です,じゃ")});
    WriteDic(folder, QStringLiteral("old.dic.bak"), {QStringLiteral("です,じゃ")});
    QVERIFY(QDir(folder).mkdir(QStringLiteral("folder.dic")));

    // Reads the folder again, as these files were written after init() had filled the list.
    about_->SetListFolder(folder);
    QStringList shown;
    for (int row = 0; row < about_->File1->count(); ++row)
        shown << about_->File1->item(row)->text();
    QStringList expected = {QStringLiteral("a.DIC"), QStringLiteral("Zeta.dic"), kOther, kDefault,
                            kBroken};
    // A file list sorts by name, ignoring case.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(shown, expected);
    QCOMPARE(about_->File1->selectedItems().size(), 0);

    // Re-pointing the list is not a choice by the user.
    about_->Check1->click();
    UserSelects(about_->File1, kOther);
    // Set by hand to differ from the selected row, so a refill that wrongly counted as a choice
    // would show in the name.
    state_.DicFileName = ToU16(kDefault);
    QTemporaryDir empty;
    about_->SetListFolder(empty.path());
    // The selected row is gone with the others, yet the name set above must stay.
    QCOMPARE(about_->File1->count(), 0);
    QCOMPARE(ToQString(state_.DicFileName), kDefault);
}

void TestAbout::selectingAFileSetsTheNameButLoadsNothing() {
    ShowDialog();
    about_->Check1->click();
    const DictionaryPtr before = state_.Dic;
    UserSelects(about_->File1, kOther);
    QCOMPARE(ToQString(state_.DicFileName), kOther);
    QCOMPARE(state_.Dic, before);
    // Even the broken file can be selected without a message, because nothing is read until OK.
    UserSelects(about_->File1, kBroken);
    QCOMPARE(ToQString(state_.DicFileName), kBroken);
    QCOMPARE(state_.Dic, before);
    QVERIFY(dialogs_->asked.isEmpty());
}

void TestAbout::checkingTheBoxTakesTheSelectionAndEnablesTheList() {
    ShowDialog();
    // Nothing selected yet: the list yields no name.
    about_->Check1->click();
    QVERIFY(about_->Check1->isChecked());
    QVERIFY(about_->File1->isEnabled());
    QCOMPARE(state_.DicFileName, std::u16string());

    UserSelects(about_->File1, kOther);
    about_->Check1->click();
    // Changed behind the dialog's back, so the next check can pass only if ticking the box takes
    // the name from the row that is still selected.
    state_.DicFileName = ToU16(kDefault);
    about_->Check1->click();
    QCOMPARE(ToQString(state_.DicFileName), kOther);
}

void TestAbout::clearingTheBoxKeepsTheName() {
    ShowDialog();
    about_->Check1->click();
    UserSelects(about_->File1, kOther);
    about_->Check1->click();
    QVERIFY(!about_->Check1->isChecked());
    QVERIFY(!about_->File1->isEnabled());
    // Clearing the box only disables the list. Going back to the default name is left to OK.
    QCOMPARE(ToQString(state_.DicFileName), kOther);
}

void TestAbout::settingTheBoxFromCodeRunsNothing() {
    // setChecked() sends no clicked signal, so what hangs on a user's click does not run: the list
    // stays disabled and the name stays as it was.
    about_->Check1->setChecked(true);
    QVERIFY(!about_->File1->isEnabled());
    QCOMPARE(ToQString(state_.DicFileName), kDefault);
}

void TestAbout::okLoadsTheChosenDictionaryAndHides() {
    ShowDialog();
    about_->Check1->click();
    UserSelects(about_->File1, kOther);
    about_->cmdOK->click();
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃけぇ"));
    QVERIFY(!about_->isVisible());
    QVERIFY(!state_.AboutOpen);
    QVERIFY(dialogs_->asked.isEmpty());
}

void TestAbout::theExactChoiceIsAppliedByOkAndKept() {
    if (!lib::CanReadWords()) QSKIP("a build without the analyser converts exactly");
    WriteDic(dir_->path(), kDefault, {QStringLiteral("てる,とる")});
    state_.LoadDictionary();
    // Builds a new step on each call, so it follows whatever state_.Conversion holds after the
    // latest OK. The 3 is the length of あてる.
    const auto converted = [this] {
        std::u16string out;
        lib::ConversionStep(state_.Conversion).Step(u"あてる", 3, out);
        return ToQString(out);
    };
    // てる inside あてる is part of a word, unless the rows are taken as written.
    QCOMPARE(converted(), QStringLiteral("あてる"));
    ShowDialog();
    QVERIFY(!about_->chkExact->isChecked());
    about_->chkExact->click();
    QTest::keyClick(about_->cmdOK, Qt::Key_Escape);  // applies nothing
    QVERIFY(!state_.Exact);
    ShowDialog();
    // The tick dropped by Escape is not offered again; the box shows the setting in force.
    QVERIFY(!about_->chkExact->isChecked());
    about_->chkExact->click();
    about_->cmdOK->click();
    QVERIFY(state_.Exact);
    // Read back from where the setting is kept, apart from state_: OK has to store the choice as
    // well as apply it.
    QVERIFY(LoadExactSetting());
    // Taken as written, the row てる to とる now matches inside the word: あ stays and てる becomes とる.
    QCOMPARE(converted(), QStringLiteral("あとる"));
    ShowDialog();
    QVERIFY(about_->chkExact->isChecked());
    about_->chkExact->click();
    about_->cmdOK->click();
    QVERIFY(!state_.Exact);
    // Turning it off is stored too, so the saved setting is left off when the test ends.
    QVERIFY(!LoadExactSetting());
    QCOMPARE(converted(), QStringLiteral("あてる"));
}

void TestAbout::okReloadsTheDictionaryAlreadyInUse() {
    ShowDialog();
    about_->Check1->click();
    // The name chosen equals the one in force, and OK must still load: with the box checked it
    // does not compare names.
    UserSelects(about_->File1, kDefault);
    // Edited on disk since it was loaded: OK must read it again.
    WriteDic(dir_->path(), kDefault, {QStringLiteral("です,じゃろ")});
    about_->cmdOK->click();
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃろ"));
    QVERIFY(!state_.AboutOpen);
}

void TestAbout::okWithTheBoxClearedRestoresTheDefault() {
    // Puts another dictionary in force without touching the dialog, so its box is still clear when
    // OK is clicked.
    state_.DicFileName = ToU16(kOther);
    state_.LoadDictionary();
    ShowDialog();
    about_->cmdOK->click();
    QCOMPARE(ToQString(state_.DicFileName), kDefault);
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃ"));
    QVERIFY(!about_->isVisible());
    QVERIFY(!state_.AboutOpen);
}

void TestAbout::okWithTheDefaultInUseLoadsNothing() {
    ShowDialog();
    // Kept to compare identity: a reload would give another object even if the text were the same.
    const DictionaryPtr before = state_.Dic;
    // Had OK loaded, this edit would show (or fail the load).
    WriteDic(dir_->path(), kDefault, {QStringLiteral("カンマのない行")});
    about_->cmdOK->click();
    QCOMPARE(state_.Dic, before);
    QVERIFY(!about_->isVisible());
    QVERIFY(!state_.AboutOpen);
    QVERIFY(dialogs_->asked.isEmpty());
}

void TestAbout::okFailureKeepsTheDialogAndTheDictionary_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removeFirst");
    QTest::newRow("line without a comma") << kBroken << false;
    QTest::newRow("file gone since it was listed") << kOther << true;
    // An empty name means that no row is clicked, so OK tries to load with no name at all.
    QTest::newRow("nothing selected") << QString() << false;
}

void TestAbout::okFailureKeepsTheDialogAndTheDictionary() {
    QFETCH(QString, name);
    QFETCH(bool, removeFirst);
    ShowDialog();
    about_->Check1->click();
    if (!name.isEmpty()) UserSelects(about_->File1, name);
    if (removeFirst) QVERIFY(QFile::remove(QDir(dir_->path()).filePath(name)));
    // Taken after the file is removed, so the expected error is the one OK will meet.
    const QString expected = LoadErrorOf(dir_->path(), name);
    // An empty text would be found in any prompt, so the comparison below needs a real message.
    QVERIFY(!expected.isEmpty());
    const DictionaryPtr before = state_.Dic;

    about_->cmdOK->click();

    QCOMPARE(dialogs_->asked.size(), 1);
    const test::AskedBox& box = dialogs_->asked.first();
    QVERIFY2(box.prompt.contains(expected), qPrintable(box.prompt));
    if (!name.isEmpty()) QVERIFY(box.prompt.contains(name));
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QCOMPARE(box.caption, kAppTitle);
    QVERIFY(about_->isVisible());
    QVERIFY(state_.AboutOpen);
    QCOMPARE(state_.Dic, before);
    // The failed choice stays as the name while the old dictionary stays in force, so the two
    // differ until a load succeeds or the dialog goes back to the one in force.
    QCOMPARE(ToQString(state_.DicFileName), name);
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃ"));
}

void TestAbout::failedRestoreOfTheDefaultIsReportedToo() {
    state_.DicFileName = ToU16(kOther);
    state_.LoadDictionary();
    // The way back to the default is a load like any other and can fail for a missing file.
    QVERIFY(QFile::remove(QDir(dir_->path()).filePath(kDefault)));
    ShowDialog();
    about_->cmdOK->click();
    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY(dialogs_->asked.first().prompt.contains(LoadErrorOf(dir_->path(), kDefault)));
    QVERIFY(about_->isVisible());
    QVERIFY(state_.AboutOpen);
    // The name already says default, but conversions still give じゃけぇ: the dictionary is replaced
    // only by a load that succeeds.
    QCOMPARE(ToQString(state_.DicFileName), kDefault);
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃけぇ"));
}

void TestAbout::hidingKeepsTheChoiceForNextTime() {
    ShowDialog();
    about_->Check1->click();
    UserSelects(about_->File1, kOther);
    about_->cmdOK->click();
    QVERIFY(!about_->isVisible());

    ShowDialog();
    // Hidden, not destroyed: the box, the list and the selected row must be as OK left them.
    QVERIFY(about_->Check1->isChecked());
    QVERIFY(about_->File1->isEnabled());
    QCOMPARE(about_->File1->selectedItems().size(), 1);
    QCOMPARE(about_->File1->selectedItems().first()->text(), kOther);
}

void TestAbout::enterConfirmsLikeOk_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromList");
    QTest::newRow("Enter on OK") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter in the list") << int(Qt::Key_Return) << true;
}

void TestAbout::enterConfirmsLikeOk() {
    QFETCH(int, key);
    QFETCH(bool, fromList);
    ShowDialog();
    about_->Check1->click();
    UserSelects(about_->File1, kOther);
    // The same key goes either to the list or to the button, as a key press in the list must reach
    // the dialog's confirmation too.
    QWidget* target = fromList ? static_cast<QWidget*>(about_->File1) : about_->cmdOK;
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃけぇ"));
    QVERIFY(!about_->isVisible());
    QVERIFY(!state_.AboutOpen);

    // A failing confirmation by key stays open, as OK does.
    ShowDialog();
    // The box is still checked from the first round, so the list takes the click without another
    // one on Check1.
    UserSelects(about_->File1, kBroken);
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QVERIFY(about_->isVisible());
    QVERIFY(state_.AboutOpen);
    QCOMPARE(dialogs_->asked.size(), 1);
}

void TestAbout::escapeHidesApplyingNothing_data() {
    QTest::addColumn<bool>("fromList");
    QTest::newRow("on OK") << false;
    QTest::newRow("in the list") << true;
}

void TestAbout::escapeHidesApplyingNothing() {
    QFETCH(bool, fromList);
    ShowDialog();
    about_->Check1->click();
    UserSelects(about_->File1, kBroken);
    const DictionaryPtr before = state_.Dic;
    QWidget* target = fromList ? static_cast<QWidget*>(about_->File1) : about_->cmdOK;
    // Each Escape: nothing loaded, nothing reported.
    for (int i = 0; i < 2; ++i) {
        // The second pass shows that Escape works the same on a dialog that was hidden and shown
        // before.
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!about_->isVisible());
        QVERIFY(!state_.AboutOpen);
        QCOMPARE(state_.Dic, before);
        QVERIFY(dialogs_->asked.isEmpty());
        // Shown again, it offers the dictionary in force, as the next OK would keep it.
        ShowDialog();
        // The broken file was chosen before Escape, but the default is in force, so the box is
        // clear and the name is the default again.
        QVERIFY(!about_->Check1->isChecked());
        QVERIFY(!about_->File1->isEnabled());
        QCOMPARE(ToQString(state_.DicFileName), kDefault);
        // Makes the same unconfirmed choice again, for the next pass and, after the last one, for
        // the OK below the loop.
        about_->Check1->click();
        UserSelects(about_->File1, kBroken);
    }
    about_->cmdOK->click();
    QCOMPARE(dialogs_->asked.size(), 1);  // OK still loads and reports

    // With another dictionary in force, Escape keeps it and its row.
    UserSelects(about_->File1, kOther);
    about_->cmdOK->click();
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃけぇ"));
    ShowDialog();
    about_->Check1->click();  // cleared: OK would go back to the default
    QTest::keyClick(target, Qt::Key_Escape);
    QCOMPARE(Convert(state_, QStringLiteral("です")), QStringLiteral("じゃけぇ"));
    ShowDialog();
    // Escape undid the clearing as well: the box is checked and the row selected, to match the
    // dictionary in force.
    QVERIFY(about_->Check1->isChecked());
    QCOMPARE(about_->File1->selectedItems().size(), 1);
    QCOMPARE(about_->File1->selectedItems().first()->text(), kOther);
}

void TestAbout::closeControlAppliesNothingAndDestroys() {
    ShowDialog();
    about_->Check1->click();
    UserSelects(about_->File1, kOther);
    const DictionaryPtr before = state_.Dic;

    QVERIFY(about_->close());

    QVERIFY(!state_.AboutOpen);
    QCOMPARE(state_.Dic, before);
    QCOMPARE(ToQString(state_.DicFileName), kOther);  // what File1_Click last set
    QVERIFY(dialogs_->asked.isEmpty());
    // The deletion is posted, not immediate, so it is sent here before the pointer is checked.
    // cleanup() then finds null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(about_.isNull());
}

// Each test function runs between its own init() and cleanup(), once per row where it has a _data
// partner.
QTEST_MAIN(TestAbout)
#include "about_test.moc"
