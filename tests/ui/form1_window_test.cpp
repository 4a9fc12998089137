// The main window as laid out: captions, pictures, sizes and the resize rule,
// tab order, hover focus and the buttons' pointer.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "Form1Fixture.h"
#include "ui/frmAbout.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

// The pointer passing over a spot of a widget, as the window system reports it.
void PointerOver(QWidget* widget, QPoint at) {
    // No button is held, so Qt takes this as a hover move: it reaches a widget's handlers only
    // with mouse tracking on, though application event filters see it either way.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
void PointerOver(QWidget* widget) { PointerOver(widget, widget->rect().center()); }

// Left to right, which is also the tab order: one test derives positions from the index and
// another compares captions in this order, so a reordering breaks them.
QList<QToolButton*> Buttons(const Form1& form) {
    return {form.Command1, form.Command2, form.Command3,
            form.Command4, form.Command5, form.Command6};
}

}  // namespace

// Each test builds its own Form1Fixture, so focus, size and state.AboutOpen never carry over from
// one to the next.
class TestForm1Window : public QObject {
    Q_OBJECT

  private slots:
    void captionsAndPictures();
    void controlsSitWhereTheyWereLaidOut();
    void textBoxWrapsWithAVerticalScrollBar();
    void opensSnappedToTheMinimumSize();
    void resizeSnapsBackOrStretches_data();
    void resizeSnapsBackOrStretches();
    void tabOrderRunsFromTheTextThroughTheButtons();
    void hoverMovesTheFocus();
    void hoverIsOffWhileAboutIsOpen();
    void buttonsShareTheCustomPointer();
    void infoOpensTheAboutDialogModeless();
    void infoRecreatesAClosedAboutDialog();
};

void TestForm1Window::captionsAndPictures() {
    Form1Fixture f;
    QCOMPARE(f.form->windowTitle(), QStringLiteral("ソリバント  Sorivant"));
    QStringList captions;
    for (QToolButton* b : Buttons(*f.form)) {
        captions << b->text();
        QCOMPARE(b->iconSize(), QSize(32, 32));
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY2(!b->icon().pixmap(32, 32).isNull(), qPrintable(b->text()));
    }
    QCOMPARE(captions,
             (QStringList{QStringLiteral("新規"), QStringLiteral("開く"), QStringLiteral("保存"),
                          QStringLiteral("変換"), QStringLiteral("情報"), QStringLiteral("終了")}));
    QVERIFY(!f.form->windowIcon().pixmap(32, 32).isNull());
    // Crisp when the desktop scales by two.
    QCOMPARE(f.form->Command1->icon().pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
}

// Twips over 15: the buttons 975 square, 960 apart, so neighbours overlap by one pixel.
void TestForm1Window::controlsSitWhereTheyWereLaidOut() {
    Form1Fixture f;
    const QList<QToolButton*> buttons = Buttons(*f.form);
    // Button 0 covers x 8 to 72 and button 1 starts at 72, the shared pixel; the last one starts
    // at 8 + 64 * 5 = 328.
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons[i]->geometry(), QRect(8 + 64 * i, 8, 65, 65));
    // Of the geometry, only what does not depend on the window size is checked here; the widths
    // and the bar's y are left to the tests that show the window.
    QCOMPARE(f.form->Text1->x(), 0);
    QCOMPARE(f.form->Text1->y(), 80);
    QCOMPARE(f.form->ProgressBar1->x(), 0);
    QCOMPARE(f.form->ProgressBar1->height(), 17);
    QCOMPARE(f.form->ProgressBar1->minimum(), 0);
    QCOMPARE(f.form->ProgressBar1->maximum(), 100);
    QCOMPARE(f.form->ProgressBar1->value(), 0);
    QCOMPARE(f.form->ProgressBar1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.form->pos(), QPoint(63, 94));
    QVERIFY(f.form->Text1->toPlainText().isEmpty());
}

void TestForm1Window::textBoxWrapsWithAVerticalScrollBar() {
    Form1Fixture f;
    QCOMPARE(f.form->Text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(f.form->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(f.form->Text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Child widgets count as visible only once their window is shown, so the scroll bar checks
    // need this.
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.form->Text1->setPlainText(QString(500, QChar(u'長')));
    QCoreApplication::processEvents();
    QVERIFY(f.form->Text1->verticalScrollBar()->isVisible());
    QVERIFY(!f.form->Text1->horizontalScrollBar()->isVisible());
    // lineCount counts laid-out lines, not paragraphs. The text is one paragraph of 500
    // characters, so a count above 1 can only come from wrapping.
    QVERIFY2(f.form->Text1->document()->lineCount() > 1, "one long line did not wrap");
}

// Laid out at 6615 x 4965 twips, opened at the 7000 x 6000 minimum outer
// size, the frame counted as 8 x 26 pixels.
void TestForm1Window::opensSnappedToTheMinimumSize() {
    Form1Fixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    // 7000 / 15 - 8 is about 458.7, rounded to 459, and 6000 / 15 - 26 is 374. The laid-out 441 x
    // 331 is below both, so the window must have been enlarged.
    QCOMPARE(f.form->size(), QSize(459, 374));
    // From the height of 374: the text box takes 374 - 80 - 21 = 273 and ends at 353, then come a
    // gap of 2, the bar of 17 from 355 and 2 more pixels below it.
    QCOMPARE(f.form->Text1->geometry(), QRect(0, 80, 459, 273));
    QCOMPARE(f.form->ProgressBar1->geometry(), QRect(0, 355, 459, 17));
}

void TestForm1Window::resizeSnapsBackOrStretches_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("bar");
    QTest::newRow("smaller") << QSize(200, 100) << QSize(459, 374) << QRect(0, 80, 459, 273)
                             << QRect(0, 355, 459, 17);
    // Width and height snap on their own: 300 is raised to 459 while 500 stays. The text height is
    // then 500 - 101 = 399 and the bar sits at 500 - 19 = 481.
    QTest::newRow("narrower only")
        << QSize(300, 500) << QSize(459, 500) << QRect(0, 80, 459, 399) << QRect(0, 481, 459, 17);
    QTest::newRow("larger") << QSize(800, 600) << QSize(800, 600) << QRect(0, 80, 800, 499)
                            << QRect(0, 581, 800, 17);
}

void TestForm1Window::resizeSnapsBackOrStretches() {
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    QFETCH(QRect, text);
    QFETCH(QRect, bar);
    Form1Fixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.form->resize(asked);
    QCoreApplication::processEvents();
    QCOMPARE(f.form->size(), size);
    QCOMPARE(f.form->Text1->geometry(), text);
    QCOMPARE(f.form->ProgressBar1->geometry(), bar);
    // The buttons stay put.
    QCOMPARE(f.form->Command6->geometry(), QRect(328, 8, 65, 65));
}

void TestForm1Window::tabOrderRunsFromTheTextThroughTheButtons() {
    Form1Fixture f;
    f.form->show();
    // QApplication::focusWidget() is null while no window of the application is active, so being
    // exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QCOMPARE(QApplication::focusWidget(), f.form->Text1);
    QList<QWidget*> order;
    // Six Tabs visit the buttons and the seventh wraps round to Text1. The first also shows that
    // Tab leaves the text box instead of typing a tab character.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    const QList<QWidget*> expected = {f.form->Command1, f.form->Command2, f.form->Command3,
                                      f.form->Command4, f.form->Command5, f.form->Command6,
                                      f.form->Text1};
    QCOMPARE(order, expected);
}

void TestForm1Window::hoverMovesTheFocus() {
    Form1Fixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    for (QToolButton* b : Buttons(*f.form)) {
        PointerOver(b);
        QCOMPARE(QApplication::focusWidget(), b);
        // The focus frame is drawn, so the user sees what Space would press.
        QVERIFY(f.form->testAttribute(Qt::WA_KeyboardFocusChange));
    }
    PointerOver(f.form->Text1->viewport());
    QCOMPARE(QApplication::focusWidget(), f.form->Text1);
    // Moved away first, since Text1 already has the focus and the next check would pass without
    // any move.
    f.form->Command2->setFocus();
    PointerOver(f.form->Text1->verticalScrollBar());  // still over the text box
    QCOMPARE(QApplication::focusWidget(), f.form->Text1);
    f.form->Command2->setFocus();
    // The buttons end at x 392 and the text box starts at y 80, so (440, 30) hits no control in a
    // window 459 wide.
    PointerOver(f.form.get(), QPoint(440, 30));  // bare window surface right of the buttons
    QCOMPARE(QApplication::focusWidget(), f.form->Text1);
    // The progress bar is a control, not the bare surface: no move.
    f.form->Command2->setFocus();
    PointerOver(f.form->ProgressBar1);
    QCOMPARE(QApplication::focusWidget(), f.form->Command2);
}

void TestForm1Window::hoverIsOffWhileAboutIsOpen() {
    Form1Fixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QTest::mouseClick(f.form->Command5, Qt::LeftButton);
    QVERIFY(f.state.AboutOpen);
    // The form remembers its own focus child even while the dialog is the active window;
    // QApplication::focusWidget() would report the dialog's button instead.
    const QWidget* before = f.form->focusWidget();
    PointerOver(f.form->Command3);
    PointerOver(f.form->Text1->viewport());
    QCOMPARE(f.form->focusWidget(), before);
    QCOMPARE(f.form->About()->focusWidget(), f.form->About()->cmdOK);

    f.form->About()->cmdOK->click();
    QVERIFY(!f.state.AboutOpen);
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    PointerOver(f.form->Command3);
    QCOMPARE(QApplication::focusWidget(), f.form->Command3);
}

void TestForm1Window::buttonsShareTheCustomPointer() {
    Form1Fixture f;
    const QCursor first = f.form->Command1->cursor();
    QCOMPARE(first.shape(), Qt::BitmapCursor);
    QCOMPARE(first.hotSpot(), QPoint(12, 1));
    QCOMPARE(first.pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    const QImage picture = first.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Counts pixels that are not fully transparent: a blank picture would still have the right
    // size and hot spot.
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) drawn += qAlpha(picture.pixel(x, y)) > 0;
    QVERIFY2(drawn > 20, "the pointer picture is empty");
    // Equal cache keys mean the cursors share one pixmap, not merely pictures that look alike.
    for (QToolButton* b : Buttons(*f.form))
        QCOMPARE(b->cursor().pixmap().cacheKey(), first.pixmap().cacheKey());
    QVERIFY(f.form->Text1->viewport()->cursor().shape() != Qt::BitmapCursor);
}

void TestForm1Window::infoOpensTheAboutDialogModeless() {
    Form1Fixture f;
    f.form->show();
    frmAbout* about = f.form->About();
    QVERIFY(about && !about->isVisible());
    QCOMPARE(about->parentWidget(), f.form.get());
    QTest::mouseClick(f.form->Command5, Qt::LeftButton);
    QCOMPARE(f.form->About(), about);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QVERIFY(f.state.AboutOpen);
    QCOMPARE(about->focusWidget(), about->cmdOK);
}

void TestForm1Window::infoRecreatesAClosedAboutDialog() {
    Form1Fixture f;
    f.form->show();
    QTest::mouseClick(f.form->Command5, Qt::LeftButton);
    QPointer<frmAbout> first = f.form->About();
    QVERIFY(first->close());
    QVERIFY(!f.state.AboutOpen);
    // AboutOpen is already clear once close() returns, but the deletion may need the event loop,
    // which QTRY_VERIFY runs until the pointer is null or time runs out.
    QTRY_VERIFY(!first);
    // The form must let go of the deleted dialog too; otherwise the next click would use a
    // dangling pointer instead of building a new one.
    QVERIFY(!f.form->About());
    QTest::mouseClick(f.form->Command5, Qt::LeftButton);
    QVERIFY(f.form->About());
    QVERIFY(f.form->About()->isVisible());
    QVERIFY(f.state.AboutOpen);
}

QTEST_MAIN(TestForm1Window)
#include "form1_window_test.moc"
