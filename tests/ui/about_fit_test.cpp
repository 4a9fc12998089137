// The About dialog under another font, style, palette and long dictionary
// names: the arrangement as drawn, every caption and name whole, the title
// and version readable.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "AboutTestFiles.h"
#include "document/Module1.h"
#include "tests/support/FakeDialogs.h"
#include "ui/AboutLayout.h"
#include "ui/frmAbout.h"

using namespace sorivant;

namespace {

// Puts the About dialog through changes of style, font, list folder and palette and measures what
// comes out. Each test starts from the dialog that init builds over a temporary folder with two
// dictionaries, changes one aspect, and compares with the size or colours expected. The geometry
// tests go through Show before VerifyArrangement, while the palette test reads the label colours
// without showing the window.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    return dark;
}

}  // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each one; the slot
// ending in _data supplies rows to its namesake.
class TestAboutFit : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void growsWithItsFontKeepingTheArrangement_data();
    void growsWithItsFontKeepingTheArrangement();
    void listShowsLongNamesWhole();
    void darkPaletteTakesReadableColours();

  private:
    void Show();
    // Every caption whole and each control where the drawing puts it
    // relative to the others.
    void VerifyArrangement();

    std::unique_ptr<QTemporaryDir> dir_;
    // One test object serves all the tests, so this state outlives a single test. The dialog is
    // built from it and from dialogs_, and being declared last is destroyed first.
    Module1 state_;
    test::FakeDialogs dialogs_;
    std::unique_ptr<frmAbout> about_;
};

void TestAboutFit::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    test::WriteDic(dir_->path(), test::kDefault, {QStringLiteral("です,じゃ")});
    test::WriteDic(dir_->path(), test::kOther, {QStringLiteral("です,じゃけぇ")});
    // Starts afresh, or the DicFolders set by listShowsLongNamesWhole would carry over to the next
    // test.
    state_ = Module1{};
    state_.AppFolder = std::filesystem::path(dir_->path().toStdU16String());
    state_.LoadDictionary();
    about_ = std::make_unique<frmAbout>(state_, dialogs_);
    about_->SetListFolder(dir_->path());
}

void TestAboutFit::cleanup() {
    // The dialog goes before the folder it lists is deleted from disk.
    about_.reset();
    dir_.reset();
}

// A failed QVERIFY in a helper returns from the helper only; the failure is recorded, but the
// calling test goes on.
void TestAboutFit::Show() {
    about_->show();
    QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
}

void TestAboutFit::VerifyArrangement() {
    const QRect inside = about_->rect();
    for (QWidget* w :
         {static_cast<QWidget*>(about_->lblTitle), static_cast<QWidget*>(about_->lblVersion),
          static_cast<QWidget*>(about_->Check1), static_cast<QWidget*>(about_->File1),
          static_cast<QWidget*>(about_->Image1), static_cast<QWidget*>(about_->cmdOK)})
        QVERIFY2(inside.contains(w->geometry()), w->metaObject()->className());
    // At least the size hint, so that the style's own box, spacing and caption fit without
    // clipping.
    QVERIFY(about_->Check1->width() >= about_->Check1->sizeHint().width());
    QVERIFY(about_->Check1->height() >= about_->Check1->sizeHint().height());
    QVERIFY(about_->cmdOK->width() >= about_->cmdOK->sizeHint().width());
    for (const QLabel* label : {about_->lblTitle, about_->lblVersion}) {
        const QFontMetrics metrics(label->font());
        QVERIFY(label->width() > metrics.horizontalAdvance(label->text()));
        QVERIFY(label->height() >= metrics.ascent());
    }
    // Title over version over the box and the list side by side; the picture
    // and OK below the list, OK at the right.
    const QRect title = about_->lblTitle->geometry(), version = about_->lblVersion->geometry(),
                check = about_->Check1->geometry(), list = about_->File1->geometry(),
                image = about_->Image1->geometry(), ok = about_->cmdOK->geometry();
    // QRect::bottom() is top + height - 1, the last row inside, so strict comparison means no
    // shared row: a title at top 0 with height 10 ends at 9, and a version starting at 10 passes.
    QVERIFY(title.bottom() < version.top());
    QVERIFY(version.bottom() < check.top() && version.bottom() < list.top());
    QCOMPARE(check.top(), list.top());
    QVERIFY(check.right() < list.left());
    QCOMPARE(version.right(), list.right());
    QVERIFY(list.bottom() < image.top() && list.bottom() < ok.top());
    QVERIFY(image.right() < ok.left());
    // The list shows as many rows as drawn at the drawn font.
    QVERIFY(about_->File1->viewport()->height() >= 4 * about_->File1->sizeHintForRow(0));
}

void TestAboutFit::growsWithItsFontKeepingTheArrangement_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<qreal>("points");
    // Six rows, from "Fusion 9 pt" to "Windows 18 pt".
    for (const QString& style : {QStringLiteral("Fusion"), QStringLiteral("Windows")})
        for (const qreal points : {9.0, 12.0, 18.0})
            QTest::addRow("%s %.0f pt", qPrintable(style), points) << style << points;
}

void TestAboutFit::growsWithItsFontKeepingTheArrangement() {
    QFETCH(QString, style);
    QFETCH(qreal, points);
    // setStyle does not take ownership, so this pointer must keep the style alive while the dialog
    // uses it.
    std::unique_ptr<QStyle> made(QStyleFactory::create(style));
    if (!made) QSKIP("style not built in");
    // Taken before the font changes, as the size to grow from.
    const QSize drawn = about_->size();
    about_->setStyle(made.get());
    QFont font = about_->font();
    font.setPointSizeF(points);
    about_->setFont(font);
    Show();
    VerifyArrangement();
    // At 9 points no growth is asked for, only the arrangement.
    if (points > 9.0) {
        QVERIFY(about_->width() > drawn.width());
        QVERIFY(about_->height() > drawn.height());
    }
    // The etched rule moves down with the rest.
    const QImage image = about_->grab().toImage();
    // The middle of the gap, used only in the failure message. With the list ending at 100 and the
    // picture starting at 111 it is 105, while the loop accepts the exact grey in any row from 101
    // to 110, at column 2.
    const int ruleAt = about_->File1->geometry().bottom() +
                       (about_->Image1->geometry().top() - about_->File1->geometry().bottom()) / 2;
    bool grey = false;
    for (int y = about_->File1->geometry().bottom() + 1; y < about_->Image1->geometry().top(); ++y)
        grey = grey || image.pixelColor(2, y) == QColor(0x80, 0x80, 0x80);
    QVERIFY2(grey, qPrintable(QString::number(ruleAt)));
    // Lets go of the style before made deletes it at the end of this function.
    about_->setStyle(nullptr);
}

void TestAboutFit::listShowsLongNamesWhole() {
    const QString user = dir_->filePath(QStringLiteral("user"));
    QVERIFY(QDir().mkpath(user));
    const QString longName = QStringLiteral("自分で作った広島弁の言い回しをまとめた辞書その一.dic");
    test::WriteDic(user, longName, {QStringLiteral("です,じゃ")});
    state_.DicFolders = {
        {std::filesystem::path(dir_->path().toStdU16String()), DictionaryOrigin::Program},
        {std::filesystem::path(user.toStdU16String()), DictionaryOrigin::User}};
    const QSize drawn = about_->size();
    // Called again because init listed the folder before the user's folder and its long name
    // existed.
    about_->SetListFolder(dir_->path());
    Show();
    const QList<QListWidgetItem*> found = about_->File1->findItems(longName, Qt::MatchExactly);
    // Exactly one entry with the full name: neither shortened, missing nor listed twice.
    QCOMPARE(found.size(), 1);
    const int textWidth = about_->File1->fontMetrics().horizontalAdvance(longName);
    // The viewport leaves out the frame and any scroll bar, so this is the width the name really
    // has; a scroll maximum of 0 confirms nothing lies beyond it.
    QVERIFY(about_->File1->viewport()->width() > textWidth);
    QCOMPARE(about_->File1->horizontalScrollBar()->maximum(), 0);
    QVERIFY(about_->width() > drawn.width());
    VerifyArrangement();
}

void TestAboutFit::darkPaletteTakesReadableColours() {
    const QColor blue(0, 0, 255), red(255, 0, 0);
    // The two ends of the scale: black on white gives (1 + 0.05) / (0 + 0.05) = 21, rounded here
    // against floating-point error, and a colour on itself gives 1.
    QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white)), 21);
    QCOMPARE(ContrastRatio(blue, blue), 1.0);
    about_->setPalette(DarkPalette());
    const QColor background = about_->palette().color(QPalette::Window);
    const QColor title = about_->lblTitle->palette().color(QPalette::WindowText);
    const QColor version = about_->lblVersion->palette().color(QPalette::WindowText);
    // 4.5 to 1 is the WCAG minimum for text of normal size.
    QVERIFY2(ContrastRatio(title, background) >= 4.5, qPrintable(title.name()));
    QVERIFY2(ContrastRatio(version, background) >= 4.5, qPrintable(version.name()));
    // Still bluish and reddish, not plain text.
    QVERIFY(title.blue() > title.red() && title.blue() > title.green());
    QVERIFY(version.red() > version.green() && version.red() > version.blue());

    // Back on a light window, the colours as specified.
    about_->setPalette(QPalette(QColor(0xef, 0xef, 0xef)));
    // Compared exactly, so the colours adjusted for the dark window must not linger or serve as
    // the base for the next adjustment.
    QCOMPARE(about_->lblTitle->palette().color(QPalette::WindowText), blue);
    QCOMPARE(about_->lblVersion->palette().color(QPalette::WindowText), red);
}

QTEST_MAIN(TestAboutFit)
#include "about_fit_test.moc"
