// Files dropped on the main window or its text box: opened as by Open, save
// question first, never pasted as their address and never moved.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "Form1Fixture.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

// Holds what the receiver left in the enter and drop events; the move event is sent but its answer
// is not kept.
struct DropResult {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Enter, move and drop as a file manager's drag delivers them, offering to
// move the file (its default) or copy it.
DropResult Drop(QWidget* target, const QList<QUrl>& urls, const QString& text = {}) {
    // One QMimeData serves all three events. They hold only a pointer to it, so it has to outlive
    // the last of them.
    QMimeData data;
    data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    const QPointF at = QPointF(target->rect().center());
    const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
    DropResult result;
    QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &enter);
    result.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::MoveAction);
    // Sent whether or not the enter was accepted, and the drop likewise, so a receiver that
    // refuses has to refuse the drop for itself.
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    // The event starts out as a move, so a CopyAction read back below was set by the receiver.
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &drop);
    result.dropAccepted = drop.isAccepted();
    result.action = drop.dropAction();
    QCoreApplication::processEvents();  // the open runs once the drop is over
    return result;
}

enum class Target { TextBox, Window, Button };

QWidget* TargetOf(Form1& form, Target target) {
    switch (target) {
        case Target::TextBox:
            // A scroll area such as QPlainTextEdit gets its drag events on the viewport, not on
            // the frame around it.
            return form.Text1->viewport();
        case Target::Window:
            return &form;
        case Target::Button:
            return form.Command4;
    }
    return nullptr;
}

}  // namespace

// Lets a Target be stored in a test data column and read back by QFETCH. The macro specialises a
// Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Target)

class TestFileDrop : public QObject {
    Q_OBJECT

  private slots:
    void droppedFileIsOpenedAndCopiedNotMoved_data();
    void droppedFileIsOpenedAndCopiedNotMoved();
    void saveQuestionComesFirst();
    void nothingIsDroppedDuringAConversion();
    void plainTextStillDropsIntoTheTextBox();
};

void TestFileDrop::droppedFileIsOpenedAndCopiedNotMoved_data() {
    QTest::addColumn<Target>("target");
    QTest::newRow("on the text box") << Target::TextBox;
    QTest::newRow("on the window") << Target::Window;
    QTest::newRow("on a button") << Target::Button;
}

void TestFileDrop::droppedFileIsOpenedAndCopiedNotMoved() {
    QFETCH(Target, target);
    Form1Fixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QString path = f.Path(QStringLiteral("落とす.txt"));
    // UTF-8 with a final line feed. The box is expected to show the text without that line feed,
    // while the file keeps it.
    const QByteArray bytes = QStringLiteral("落とした文です。\n").toUtf8();
    QVERIFY(WriteBytes(path, bytes));
    f.form->Command2->setFocus();  // where the pointer left it on its way
    // The file manager also offers the address as text; it must not land in the box.
    const DropResult r = Drop(TargetOf(*f.form, target), {QUrl::fromLocalFile(path)},
                              QUrl::fromLocalFile(path).toString());
    QVERIFY(r.enterAccepted);
    QVERIFY(r.dropAccepted);
    // Move was proposed and Copy comes back; a file manager told of a move could delete its
    // original.
    QCOMPARE(r.action, Qt::CopyAction);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("落とした文です。"));
    QVERIFY(!f.state.Modified);
    QCOMPARE(ReadBytes(path), bytes);
    QCOMPARE(f.form->Commands().Path(), path);
    // Focus was put on Command2 before the drop, so this shows that opening moved it to the text
    // box.
    QCOMPARE(f.form->focusWidget(), f.form->Text1);
}

void TestFileDrop::saveQuestionComesFirst() {
    Form1Fixture f;
    f.form->show();
    const QString path = f.Path(QStringLiteral("a.txt"));
    QVERIFY(WriteBytes(path, Cp932Bytes(QStringLiteral("落とした文"))));
    f.Type(QStringLiteral("書きかけ"));
    f.dialogs.answers = {MsgResult::Cancel};
    Drop(f.form->Text1->viewport(), {QUrl::fromLocalFile(path)});
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked.first().prompt, QStringLiteral("変更を保存するんかいの？"));
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("書きかけ"));

    // The same drop, answered No this time: the typed text is given up and the file's text takes
    // its place.
    f.dialogs.answers = {MsgResult::No};
    Drop(f.form->Text1->viewport(), {QUrl::fromLocalFile(path)});
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("落とした文"));
}

void TestFileDrop::nothingIsDroppedDuringAConversion() {
    Form1Fixture f;
    f.form->show();
    const QString path = f.Path(QStringLiteral("a.txt"));
    QVERIFY(WriteBytes(path, Cp932Bytes(QStringLiteral("落とした文"))));
    f.form->Text1->setPlainText(QStringLiteral("ですね"));
    DropResult during;
    // Runs inside Command4_Click, so the drop reaches the box while the conversion is still under
    // way.
    f.form->BetweenConvertSlices = [&] {
        f.form->BetweenConvertSlices = nullptr;
        during = Drop(f.form->Text1->viewport(), {QUrl::fromLocalFile(path)});
    };
    f.form->Command4_Click();
    QVERIFY(!during.enterAccepted);
    QVERIFY(!during.dropAccepted);
    // The whole of ですね came out converted, so the refused drop neither replaced the text nor cut
    // the conversion short.
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("じゃのう"));
    QVERIFY(f.dialogs.asked.isEmpty());
}

// Only files are taken over: a dragged piece of text is the box's own business.
void TestFileDrop::plainTextStillDropsIntoTheTextBox() {
    Form1Fixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QMimeData data;
    data.setText(QStringLiteral("引いた文"));
    const QPoint at = f.form->Text1->viewport()->rect().center();
    // Only a copy is offered, and the data carries text but no URLs, so there is no file here to
    // open.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.form->Text1->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.form->Text1->viewport(), &drop);
    QCOMPARE(f.form->Text1->toPlainText(), QStringLiteral("引いた文"));
    // The empty path shows that the text was inserted, not opened as a file.
    QVERIFY(f.form->Commands().Path().isEmpty());
}

QTEST_MAIN(TestFileDrop)
#include "file_drop_test.moc"
