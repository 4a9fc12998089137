// A long line is shown cut into several paragraphs, yet the box's text reads
// back exactly as the document holds it, through opening, editing, copy and
// paste, conversion, undo, redo and saving.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "Form1Fixture.h"
#include "core/engine/ConversionEngine.h"
#include "ui/BoxText.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

// One line of about 30,000 characters with what a cut must not part: pairs,
// a combining mark, joined emoji, a no-break space and runs without any
// space or punctuation.
QString LongLine() {
    // A round adds 61 UTF-16 units, each pair counting as two, so the 300 rounds make 18,300.
    QString line;
    for (int i = 0; i < 300; ++i)
        line += QStringLiteral("今日はですね、😀か\u3099👩\u200D👩\u00A0abc") +
                QString(40, QChar(u'あ')) + QStringLiteral("。");
    return line;
}

// The text as a UTF-8 file without a final line end: it is read back as is.
QString OpenFile(Form1Fixture& f, const QString& text) {
    const QString path = f.Path(QStringLiteral("長い.txt"));
    WriteBytes(path, text.toUtf8());
    f.dialogs.openPaths = {path};
    f.form->Command2_Click();
    return path;
}

void MoveTo(QPlainTextEdit* box, int position) {
    QTextCursor cursor(box->document());
    // The position counts box characters, the breaks at cuts included, so a text offset has to go
    // through BoxPosition first. Setting it also drops any selection.
    cursor.setPosition(position);
    box->setTextCursor(cursor);
}

// The first paragraph that continues the line before it.
QTextBlock FirstCut(const QTextDocument* doc) {
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        if (ContinuesLine(block)) return block;
    return {};
}

}  // namespace

class TestLongLines : public QObject {
    Q_OBJECT

  private slots:
    void longLinesReadBackExactly_data();
    void longLinesReadBackExactly();
    void editsAtACutKeepTheTextAndUndo();
    void copyAndPasteCarryTheText();
    void conversionUndoAndRedoOfALongLine();
    void positionsAndOffsetsMapBothWays();
};

void TestLongLines::longLinesReadBackExactly_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one long line") << LongLine();
    QTest::newRow("few line ends") << LongLine() + QStringLiteral("\n\n短い\n") + LongLine();
    QTest::newRow("many short lines and a long one")
        << QStringLiteral("行です\n").repeated(9000) + LongLine();
    QTest::newRow("no break anywhere") << QString(20000, QChar(u'あ'));
    QTest::newRow("only pairs") << QStringLiteral("😀").repeated(20000);
    // The whole line is a single character with its marks, so no cut can keep it together, yet the
    // length bound still has to hold.
    QTest::newRow("marks upon marks") << QStringLiteral("か") + QString(40000, QChar(0x3099));
}

void TestLongLines::longLinesReadBackExactly() {
    QFETCH(QString, text);
    Form1Fixture f;
    const QString path = OpenFile(f, text);
    QPlainTextEdit* box = f.form->Text1;
    QCOMPARE(TextOf(box), text);
    QVERIFY(!f.state.Modified);
    int longest = 0;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    QVERIFY2(longest <= 2 * PieceSizes{}.cutAt, qPrintable(QString::number(longest)));
    // Saved after a change and its undo, the file is what it was.
    f.Type(QStringLiteral("x"));
    box->undo();
    QVERIFY(f.state.Modified);
    f.dialogs.savePaths = {path};
    // Emptied behind the window's back, so only the save can put the text there.
    QVERIFY(WriteBytes(path, {}));
    f.dialogs.chosen = {kOverwrite};
    f.form->Command3_Click();
    QCOMPARE(ReadBytes(path), text.toUtf8());
}

void TestLongLines::editsAtACutKeepTheTextAndUndo() {
    Form1Fixture f;
    const QString text = LongLine();
    OpenFile(f, text);
    QPlainTextEdit* box = f.form->Text1;
    // The box positions in the table come from this layout and are not worked out again, so every
    // round must end with the text and its cuts restored.
    const QTextBlock cut = FirstCut(box->document());
    QVERIFY(cut.isValid());
    // The first cut adds one paragraph break that the text does not have, so a box position of
    // 1001 there is text offset 1000.
    const int offset = static_cast<int>(TextOffset(box->document(), cut.position()));
    struct Edit {
        const char* name;
        int at;  // box position
        Qt::Key key;
        QString expected;
    };
    // A cut must be invisible to the keys. Backspace takes the character before it, at offset - 1,
    // and Delete takes the one after it, at offset: the box position just before the cut and the
    // cut itself map to the same text offset.
    const QList<Edit> edits = {
        {"Enter at a cut", cut.position(), Qt::Key_Return,
         text.left(offset) + u'\n' + text.mid(offset)},
        {"Enter inside a continuing paragraph", cut.position() + 3, Qt::Key_Return,
         text.left(offset + 3) + u'\n' + text.mid(offset + 3)},
        {"Backspace at a cut", cut.position(), Qt::Key_Backspace,
         text.left(offset - 1) + text.mid(offset)},
        {"Delete before a cut", cut.position() - 1, Qt::Key_Delete,
         text.left(offset) + text.mid(offset + 1)},
    };
    for (const Edit& edit : edits) {
        MoveTo(box, edit.at);
        QTest::keyClick(box, edit.key);
        QVERIFY2(TextOf(box) == edit.expected, edit.name);
        box->undo();
        QVERIFY2(TextOf(box) == text, edit.name);
        box->redo();
        QVERIFY2(TextOf(box) == edit.expected, edit.name);
        box->undo();
    }
    // A selection across many cuts, removed and brought back.
    QTextCursor selection(box->document());
    selection.setPosition(10);
    // The last cursor position is characterCount() - 1, so this stops 9 characters short of the
    // end, which is what right(9) keeps.
    selection.setPosition(box->document()->characterCount() - 10, QTextCursor::KeepAnchor);
    box->setTextCursor(selection);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(TextOf(box), text.left(10) + text.right(9));
    box->undo();
    QCOMPARE(TextOf(box), text);
}

void TestLongLines::copyAndPasteCarryTheText() {
    Form1Fixture f;
    const QString text = LongLine();
    OpenFile(f, text);
    QPlainTextEdit* box = f.form->Text1;
    const int cutAt = FirstCut(box->document()).position();
    QTextCursor selection(box->document());
    selection.setPosition(cutAt - 100);
    selection.setPosition(cutAt + 100, QTextCursor::KeepAnchor);
    box->setTextCursor(selection);
    box->copy();
    const int from = static_cast<int>(TextOffset(box->document(), cutAt - 100));
    // The selection spans 200 box positions, one of which is the break at the cut, so 199
    // characters are copied.
    const QString copied = text.mid(from, 199);
    QCOMPARE(QApplication::clipboard()->text(), copied);
    // Pasted into a continuing paragraph, with line ends and a long line of its own.
    const QString pasted = QStringLiteral("一\n二\n") + text;
    QApplication::clipboard()->setText(pasted);
    MoveTo(box, cutAt + 5);
    const int offset = static_cast<int>(TextOffset(box->document(), cutAt + 5));
    box->paste();
    QCOMPARE(TextOf(box), text.left(offset) + pasted + text.mid(offset));
    box->undo();
    QCOMPARE(TextOf(box), text);
}

void TestLongLines::conversionUndoAndRedoOfALongLine() {
    Form1Fixture f;
    const QString text = LongLine();
    OpenFile(f, text);
    f.form->Command4_Click();
    // The expected text comes from converting the line whole, so a word lying across a cut must
    // convert as if the cut were not there.
    const QString converted = ToQString(ConvertText(f.state.Dic, ToU16(text)));
    // Without this, a dictionary that changes nothing would let the later checks pass.
    QVERIFY(converted != text);
    QCOMPARE(TextOf(f.form->Text1), converted);
    QVERIFY(FirstCut(f.form->Text1->document()).isValid());
    QTest::keyClick(f.form->Text1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TextOf(f.form->Text1), text);
    QTest::keyClick(f.form->Text1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(TextOf(f.form->Text1), converted);
}

void TestLongLines::positionsAndOffsetsMapBothWays() {
    Form1Fixture f;
    const QString text = LongLine() + QStringLiteral("\n終わり");
    OpenFile(f, text);
    const QTextDocument* doc = f.form->Text1->document();
    // Each cut adds a break, so the box holds more than the text; equal counts would mean no cut,
    // and the mapping would be trivial.
    QVERIFY(doc->characterCount() - 1 > text.size());
    // 97 shares no factor with the 61-unit round, so the samples fall at varied places in it. The
    // last is 18,236 of 18,304, which is why the end gets its own check.
    for (std::size_t offset = 0; offset <= static_cast<std::size_t>(text.size()); offset += 97) {
        const int position = BoxPosition(doc, offset);
        // Checked from offset to position and back only, since both sides of a cut share one
        // offset.
        QCOMPARE(TextOffset(doc, position), offset);
        QCOMPARE(TextOf(doc, 0, position), text.left(static_cast<qsizetype>(offset)));
    }
    QCOMPARE(BoxPosition(doc, static_cast<std::size_t>(text.size())), doc->characterCount() - 1);
}

QTEST_MAIN(TestLongLines)
#include "long_lines_test.moc"
