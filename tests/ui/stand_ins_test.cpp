// Characters the box's document would take for paragraph or frame boundaries,
// or read back as line ends, are held as stand-ins; the box's text reads back
// exactly as the document holds it, through typing next to them, copy and
// paste, saving, conversion, undo and redo.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>

#include "Form1Fixture.h"
#include "core/engine/ConversionEngine.h"
#include "ui/BoxText.h"
#include "ui/TextAsSaved.h"

using namespace sorivant;
using namespace sorivant::test;

namespace {

// Separators, the noncharacters that mark frames, and characters the
// document keeps as they are beside them: a real U+FFFD beside a stand-in,
// control characters, the object replacement character, a byte order mark
// inside the text.
const QStringList kCharacters = {
    QStringLiteral("\u2028"),
    QStringLiteral("\u2029"),
    QStringLiteral("\uFDD0"),
    QStringLiteral("\uFDD1"),
    QStringLiteral("\u2029\u2028\u2029"),
    QStringLiteral("\uFDD0\uFFFD\uFDD1"),
    QString(QChar(u'\0')),
    QStringLiteral("\uFFFC"),
    QStringLiteral("\uFEFF"),
    QStringLiteral("\t\v\f"),
    QStringLiteral("\u0085"),
    QStringLiteral("\uFFFD"),
    QStringLiteral("\u00A0"),
};

void AddCharacterRows() {
    QTest::addColumn<QString>("c");
    for (const QString& c : kCharacters) {
        QString name;
        for (const QChar ch : c)
            name += QStringLiteral("U+%1 ").arg(ch.unicode(), 4, 16, QChar(u'0'));
        QTest::newRow(qPrintable(name.trimmed())) << c;
    }
}

// The character at the start and end of the text and of lines, and twice running.
QString TextWith(const QString& c) {
    return c + QStringLiteral("一行目") + c + QStringLiteral("\n") + c + c +
           QStringLiteral("です\n\n") + c;
}

// Grouped lines and cut long lines once the sizes are small.
PieceSizes Small() {
    PieceSizes sizes;
    sizes.piece = 7;
    sizes.groupFrom = 5;
    sizes.aside = 64;
    sizes.groupLength = 10;
    sizes.cutFrom = 16;
    sizes.cutAt = 32;
    sizes.pumpEvery = std::chrono::milliseconds(0);
    return sizes;
}

void MoveTo(QPlainTextEdit* box, std::size_t offset) {
    QTextCursor cursor(box->document());
    cursor.setPosition(BoxPosition(box->document(), offset));
    box->setTextCursor(cursor);
}

void Select(QPlainTextEdit* box, std::size_t from, std::size_t to) {
    QTextCursor cursor(box->document());
    cursor.setPosition(BoxPosition(box->document(), from));
    cursor.setPosition(BoxPosition(box->document(), to), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

}  // namespace

class TestStandIns : public QObject {
    Q_OBJECT

  private slots:
    void readsBackAsPut_data() { AddCharacterRows(); }
    void readsBackAsPut();
    void typingBesideKeepsItAndTheSaveKeepsTheBytes_data() { AddCharacterRows(); }
    void typingBesideKeepsItAndTheSaveKeepsTheBytes();
    void copyAndPasteCarryIt_data() { AddCharacterRows(); }
    void copyAndPasteCarryIt();
    void conversionUndoAndRedoKeepThem_data();
    void conversionUndoAndRedoKeepThem();
    void textAsSavedKeepsThem();
};

void TestStandIns::readsBackAsPut() {
    QFETCH(QString, c);
    const QString text = TextWith(c);
    // Grouped, cut (a long line, and one of many separators) and put in a few
    // characters at a time.
    const QString large = (text + u'\n').repeated(6) + QString(40, QChar(u'あ')) + c +
                          QString(40, QChar(u'い')) + c + u'\n' +
                          (QStringLiteral("ab") + c).repeated(20);
    for (const QString& put : {text, large}) {
        for (const bool small : {false, true}) {
            QPlainTextEdit box;
            PutTextInBox(&box, put, small ? Small() : PieceSizes{});
            QCOMPARE(TextOf(&box), put);
            for (qsizetype from = 0; from < put.size(); from += 5)
                QCOMPARE(TextOf(box.document(), BoxPosition(box.document(), std::size_t(from)),
                                BoxPosition(box.document(), std::size_t(from + 9))),
                         put.mid(from, 9));
        }
    }
}

void TestStandIns::typingBesideKeepsItAndTheSaveKeepsTheBytes() {
    QFETCH(QString, c);
    Form1Fixture f;
    // A first line of plain Japanese, which also keeps a byte order mark from
    // starting the file.
    const QString text = QStringLiteral("日本語の文です。\n一") + c + QStringLiteral("二\n三") + c +
                         QStringLiteral("四\n") + c + QStringLiteral("五") + c;
    const QString path = f.Path(QStringLiteral("区切り.txt"));
    QVERIFY(WriteBytes(path, text.toUtf8()));
    f.dialogs.openPaths = {path};
    f.form->Command2_Click();
    QPlainTextEdit* box = f.form->Text1;
    QCOMPARE(TextOf(box), text);
    QVERIFY(!f.state.Modified);
    // After the character, then at a line start before it: keys, Shift+Enter,
    // Enter and an input method's text never take on its stand-in.
    const auto second = static_cast<std::size_t>(text.indexOf(QStringLiteral("三")) + 1 + c.size());
    MoveTo(box, second);
    f.Type(QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    f.Type(QStringLiteral("\n\uFFFD"));
    const qsizetype third = text.lastIndexOf(u'\n') + 1;
    MoveTo(box, static_cast<std::size_t>(third + 4));
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("y\uFFFD"));
    QCoreApplication::sendEvent(box, &committed);
    QString expected = text;
    expected.insert(third, QStringLiteral("\ny\uFFFD"));
    expected.insert(qsizetype(second), QStringLiteral("x\n\n\uFFFD"));
    QCOMPARE(TextOf(box), expected);
    QVERIFY(f.state.Modified);
    // The lines left alone keep their bytes; so do the characters of the others.
    const QString saved = f.Path(QStringLiteral("保存.txt"));
    f.dialogs.savePaths = {saved};
    f.form->Command3_Click();
    QCOMPARE(ReadBytes(saved), expected.toUtf8());
    while (box->document()->isUndoAvailable()) box->undo();
    QCOMPARE(TextOf(box), text);
}

void TestStandIns::copyAndPasteCarryIt() {
    QFETCH(QString, c);
    Form1Fixture f;
    const QString text = TextWith(c);
    PutTextInBox(f.form->Text1, text);
    QPlainTextEdit* box = f.form->Text1;
    const auto from = static_cast<std::size_t>(text.indexOf(u'\n') - c.size() - 1);
    const auto to = from + 3 + 2 * static_cast<std::size_t>(c.size());
    Select(box, from, to);
    box->copy();
    const QString copied = text.mid(qsizetype(from), qsizetype(to - from));
    QCOMPARE(QApplication::clipboard()->text(), copied);
    MoveTo(box, static_cast<std::size_t>(text.size()));
    box->paste();
    QCOMPARE(TextOf(box), text + copied);
    // Cut and pasted back where it was.
    Select(box, from, to);
    box->cut();
    QCOMPARE(TextOf(box), text.left(qsizetype(from)) + text.mid(qsizetype(to)) + copied);
    box->paste();
    QCOMPARE(TextOf(box), text + copied);
}

void TestStandIns::conversionUndoAndRedoKeepThem_data() {
    QTest::addColumn<int>("lines");
    QTest::newRow("a few lines") << 3;
    QTest::newRow("lines enough to be grouped") << 9000;
}

void TestStandIns::conversionUndoAndRedoKeepThem() {
    QFETCH(int, lines);
    Form1Fixture f;
    const QString all = kCharacters.join(QStringLiteral("です"));
    const QString text = (all + QStringLiteral("ですね\n")).repeated(lines) + all;
    PutTextInBox(f.form->Text1, text);
    QPlainTextEdit* box = f.form->Text1;
    QCOMPARE(TextOf(box), text);
    f.form->Command4_Click();
    const QString converted = ToQString(ConvertText(f.state.Dic, ToU16(text)));
    QVERIFY(converted != text);
    QCOMPARE(TextOf(box), converted);
    box->undo();
    QCOMPARE(TextOf(box), text);
    box->redo();
    QCOMPARE(TextOf(box), converted);
}

void TestStandIns::textAsSavedKeepsThem() {
    const QString all = kCharacters.join(QStringLiteral("😀"));
    // Only the emoji lost, or the stand-ins' characters too, as Shift_JIS
    // loses them; then a text that differs otherwise.
    QString emojiLost = all;
    emojiLost.replace(QStringLiteral("😀"), QStringLiteral("?"));
    QString standInsLost = emojiLost;
    for (const QChar c : kCharacters.join(QString()))
        if (StandInFor(c.unicode())) standInsLost.replace(c, u'?');
    for (const QString& saved : {emojiLost, standInsLost, all + all}) {
        QPlainTextEdit box;
        PutTextInBox(&box, all);
        ShowTextAsSaved(&box, saved);
        QCOMPARE(TextOf(&box), saved);
        box.undo();
        QCOMPARE(TextOf(&box), all);
    }
}

QTEST_MAIN(TestStandIns)
#include "stand_ins_test.moc"
