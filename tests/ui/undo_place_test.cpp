// Undo of a conversion returns the user to where they were in the original
// text: the cursor, the selection and the first visible line; redo goes to
// the same place in the converted text, found through the substitutions.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "Form1Fixture.h"
#include "core/engine/ConversionEngine.h"
#include "ui/BoxText.h"
#include "ui/ViewPlace.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

QString Converted(const Module1& state, const QString& text) {
    return ToQString(ConvertText(state.Dic, ToU16(text)));
}

QString ManyLines(bool converted) {
    const QString line = converted ? QStringLiteral("%1 行目じゃのう、来てつかぁさい。\n")
                                   : QStringLiteral("%1 行目ですね、来てください。\n");
    QString text;
    for (int i = 0; i < 10000; ++i) text += line.arg(i);
    return text.chopped(1);
}

// Offset of the n-th occurrence of what in text, plus shift.
qsizetype At(const QString& text, const QString& what, int n, qsizetype shift = 0) {
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i) at = text.indexOf(what, at + 1);
    return at + shift;
}

struct Shown {
    Form1Fixture f;
    QPlainTextEdit* box;
    explicit Shown(const QString& text) : box(f.form->Text1) {
        f.form->show();
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        // Through a file, as a user opens it: a long text has its lines grouped.
        const QString path = f.Path(QStringLiteral("文.txt"));
        WriteBytes(path, text.toUtf8());
        f.dialogs.openPaths = {path};
        f.form->Command2_Click();
        QCOMPARE(TextOf(box), text);
        box->setFocus();
    }
    int Position(qsizetype offset) const {
        return BoxPosition(box->document(), static_cast<std::size_t>(offset));
    }
    qsizetype Offset(int position) const {
        return static_cast<qsizetype>(TextOffset(box->document(), position));
    }
};

}  // namespace

class TestUndoPlace : public QObject {
    Q_OBJECT

  private slots:
    void threeLinesEndUndoTypesAtTheEnd();
    void undoAndRedoReturnToThePlace_data();
    void undoAndRedoReturnToThePlace();
};

// Ctrl+End, F5, Ctrl+Z, then typing: the text goes at the end.
void TestUndoPlace::threeLinesEndUndoTypesAtTheEnd() {
    const QString text = QStringLiteral("何をしているの？\n今日はとても寒いから\n最後の行です");
    Shown s(text);
    QTest::keyClick(s.box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(s.box, Qt::Key_F5);
    QCOMPARE(TextOf(s.box), Converted(s.f.state, text));
    QTest::keyClick(s.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TextOf(s.box), text);
    s.f.Type(QStringLiteral("X"));
    QCOMPARE(TextOf(s.box), text + QStringLiteral("X"));
    // Redo is gone with the typing; undo takes the X alone.
    QTest::keyClick(s.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TextOf(s.box), text);
    // Converted again and typed at the end: the typing is its own step.
    QTest::keyClick(s.box, Qt::Key_F5);
    s.f.Type(QStringLiteral("Y"));
    QCOMPARE(TextOf(s.box), Converted(s.f.state, text) + QStringLiteral("Y"));
    QTest::keyClick(s.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TextOf(s.box), Converted(s.f.state, text));
}

void TestUndoPlace::undoAndRedoReturnToThePlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("anchor");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("convertedAnchor");
    QTest::addColumn<qsizetype>("convertedPosition");
    QTest::addColumn<int>("topLine");  // the scroll bar's value, -1 to leave it
    // 暑いじゃのう。 来てつかぁさいね。 いけん。
    const QString shortText = QStringLiteral("暑いですね。\n来てくださいね。\nいけません。");
    const QString shortDone = QStringLiteral("暑いじゃのう。\n来てつかぁさいね。\nいけん。");
    const QString many = ManyLines(false), manyDone = ManyLines(true);
    QTest::newRow("short, at the end") << shortText << shortText.size() << shortText.size()
                                       << shortDone.size() << shortDone.size() << -1;
    const qsizetype come = At(shortText, QStringLiteral("来て"), 0);
    QTest::newRow("short, in the middle")
        << shortText << come << come << At(shortDone, QStringLiteral("来て"), 0)
        << At(shortDone, QStringLiteral("来て"), 0) << -1;
    // From inside one replaced word into another: the selection grows to
    // take both in.
    QTest::newRow("short, a selection") << shortText << At(shortText, QStringLiteral("です"), 0, 1)
                                        << At(shortText, QStringLiteral("ください"), 0, 2)
                                        << At(shortDone, QStringLiteral("じゃのう"), 0)
                                        << At(shortDone, QStringLiteral("つかぁさい"), 0, 5) << -1;
    QTest::newRow("short, a selection made backwards")
        << shortText << At(shortText, QStringLiteral("いけません"), 0, 5) << qsizetype{0}
        << At(shortDone, QStringLiteral("いけん"), 0, 3) << qsizetype{0} << -1;
    QTest::newRow("10,000 lines, at the end")
        << many << many.size() << many.size() << manyDone.size() << manyDone.size() << -1;
    QTest::newRow("10,000 lines, in the middle")
        << many << At(many, QStringLiteral("来て"), 5000) << At(many, QStringLiteral("来て"), 5000)
        << At(manyDone, QStringLiteral("来て"), 5000) << At(manyDone, QStringLiteral("来て"), 5000)
        << 4990;
    QTest::newRow("10,000 lines, a selection scrolled away from")
        << many << At(many, QStringLiteral("行目"), 4000)
        << At(many, QStringLiteral("ですね"), 6000, 1) << At(manyDone, QStringLiteral("行目"), 4000)
        << At(manyDone, QStringLiteral("じゃのう"), 6000, 4) << 7000;
}

// Where line n starts.
qsizetype LineStart(const QString& text, qsizetype n) {
    return n == 0 ? 0 : At(text, QStringLiteral("\n"), static_cast<int>(n - 1), 1);
}

void TestUndoPlace::undoAndRedoReturnToThePlace() {
    QFETCH(QString, text);
    QFETCH(qsizetype, anchor);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, convertedAnchor);
    QFETCH(qsizetype, convertedPosition);
    QFETCH(int, topLine);
    Shown s(text);
    QTextCursor cursor(s.box->document());
    cursor.setPosition(s.Position(anchor));
    cursor.setPosition(s.Position(position), QTextCursor::KeepAnchor);
    s.box->setTextCursor(cursor);
    // Scrolled away from the cursor, as with the scroll bar.
    if (topLine >= 0) s.box->verticalScrollBar()->setValue(topLine);
    QCoreApplication::processEvents();
    const ViewPlace before = ViewPlace::Of(s.box);
    const qsizetype topOffset = s.Offset(before.top);
    const qsizetype topLineShown = text.left(topOffset).count(u'\n');
    QCOMPARE(topOffset, LineStart(text, topLineShown));
    if (topLine >= 0) QVERIFY2(topLineShown > 100, qPrintable(QString::number(topLineShown)));

    s.f.form->Command4_Click();
    const QString converted = Converted(s.f.state, text);
    QCOMPARE(TextOf(s.box), converted);
    const ViewPlace after = ViewPlace::Of(s.box);
    QCOMPARE(s.Offset(after.anchor), convertedAnchor);
    QCOMPARE(s.Offset(after.position), convertedPosition);
    QCOMPARE(s.Offset(after.top), LineStart(converted, topLineShown));

    QTest::keyClick(s.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TextOf(s.box), text);
    const ViewPlace undone = ViewPlace::Of(s.box);
    QCOMPARE(undone.anchor, before.anchor);
    QCOMPARE(undone.position, before.position);
    QCOMPARE(undone.top, before.top);

    QTest::keyClick(s.box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(TextOf(s.box), converted);
    const ViewPlace redone = ViewPlace::Of(s.box);
    QCOMPARE(redone.anchor, after.anchor);
    QCOMPARE(redone.position, after.position);
    QCOMPARE(redone.top, after.top);
}

QTEST_MAIN(TestUndoPlace)
#include "undo_place_test.moc"
