/*
 * Handles keys, input method events, copying and pasting for a text box in which one long line may
 * be spread over several paragraphs, the continuing ones marked as such. Enter and deletions at a
 * cut are dealt with first; other keys go to QPlainTextEdit. An input method event is bracketed by
 * a snapshot of the paragraphs it may touch, against which InputMethodChangedNothing compares
 * while the event runs.
 */
#include "ui/TextBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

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
        // Also replaces a selection, as typing over it would.
        cursor.insertBlock(line);
        // textCursor() hands out a copy, so the box follows the edit only once the cursor is set
        // back.
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    if (StepOverCut(event)) return;
    QPlainTextEdit::keyPressEvent(event);
}

TextBox::Touched TextBox::TouchedBy(int firstBlock, int lastBlock) const {
    const QTextDocument* doc = document();
    Touched out{firstBlock, {}, lastBlock, doc->blockCount(), doc->characterCount()};
    for (QTextBlock block = doc->findBlockByNumber(firstBlock);
         block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        if (block.blockNumber() > firstBlock) out.text += u'\n';
        out.text += block.text();  // the composition is not in it
    }
    return out;
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    // The event replaces the selection, or a stretch around the cursor, by
    // what it commits.
    const QTextCursor cursor = textCursor();
    const int position = cursor.position();
    // With the cursor at 10, no selection and a replacement of 3 characters starting at -3, the
    // stretch runs from 7 to 10.
    const int from =
        std::min({cursor.selectionStart(), position + event->replacementStart(), position});
    const int to =
        std::max({cursor.selectionEnd(),
                  position + event->replacementStart() + event->replacementLength(), position});
    const QTextDocument* doc = document();
    // characterCount() includes the final paragraph's end, so the last valid position is one less;
    // clamping keeps findBlock from returning an invalid block.
    const int last = std::max(0, doc->characterCount() - 1);
    beforeInputMethod_ = TouchedBy(doc->findBlock(std::clamp(from, 0, last)).blockNumber(),
                                   doc->findBlock(std::clamp(to, 0, last)).blockNumber());
    // Change signals sent during this call can ask InputMethodChangedNothing; afterwards the
    // snapshot is stale and is dropped.
    QPlainTextEdit::inputMethodEvent(event);
    beforeInputMethod_.reset();
}

bool TextBox::InputMethodChangedNothing() const {
    if (!beforeInputMethod_) return false;
    const Touched& before = *beforeInputMethod_;
    // A change of length is a change; otherwise only the paragraphs the event
    // touches can differ.
    if (document()->blockCount() != before.blockCount ||
        document()->characterCount() != before.characterCount)
        return false;
    // Equal counts alone miss a replacement of the same length, such as "ab" by "cd", so the text
    // decides.
    return TouchedBy(before.firstBlock, before.lastBlock).text == before.text;
}

// Returns true when the key was used up. With a line shown as "ab" and "cd", Backspace before "c"
// steps back over the break and removes "b", and Delete after "b" steps forward and removes "c";
// the cut itself stays. A selection, or a real line end, is left to the base class.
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

// Offers plain text only, taken through TextOf rather than from the paragraphs as shown.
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
    // Removing the selection and inserting the pieces form one edit block, so a single undo takes
    // back the whole paste.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertInPieces(cursor, AsU16View(text), {}, {});
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace sorivant
