#include "ui/TextBox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include "document/TextConvert.h"
#include "ui/BoxText.h"

namespace sorivant {

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) return QPlainTextEdit::keyPressEvent(event);
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        // A new paragraph would take on the format, and so the cut, of the
        // one it is split from.
        QTextCursor cursor = textCursor();
        QTextBlockFormat line = cursor.blockFormat();
        line.clearProperty(kContinuesLine);
        cursor.insertBlock(line);
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    if (StepOverCut(event)) return;
    QPlainTextEdit::keyPressEvent(event);
}

bool TextBox::StepOverCut(QKeyEvent* event) {
    const bool back = event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier;
    const bool forward = event->matches(QKeySequence::Delete);
    QTextCursor cursor = textCursor();
    if ((!back && !forward) || cursor.hasSelection()) return false;
    const QTextBlock block = cursor.block();
    if (back && !(cursor.atBlockStart() && ContinuesLine(block))) return false;
    if (forward && !(cursor.atBlockEnd() && block.next().isValid() && ContinuesLine(block.next())))
        return false;
    cursor.movePosition(back ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter);
    if (back)
        cursor.deletePreviousChar();
    else
        cursor.deleteChar();
    setTextCursor(cursor);
    event->accept();
    return true;
}

QMimeData* TextBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(TextOf(document(), cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void TextBox::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source->hasText()) return;
    const QString text = source->text();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertInPieces(cursor, AsU16View(text), {}, {});
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace sorivant
