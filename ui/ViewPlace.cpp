/*
 * Saves and restores the selection and scroll position of a text box whose text is replaced in
 * between. Of turns the number of the top line into a text position and PutBack turns that into a
 * line number again, so a change in wrapping does not matter.
 */
#include "ui/ViewPlace.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace sorivant {
namespace {

int Boundary(const QTextDocument* doc, int pos) {
    // The count includes the final paragraph end, so "abc" counts 4 and its last cursor position
    // is 3.
    pos = std::clamp(pos, 0, doc->characterCount() - 1);
    if (pos > 0 && doc->characterAt(pos).isLowSurrogate()) --pos;
    return pos;
}

// The box scrolls by lines: its scroll bar counts the lines above the view.
QTextLine LineOf(const QTextBlock& block, int position) {
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return {};
    return layout->lineForTextPosition(position - block.position());
}

}  // namespace

ViewPlace ViewPlace::Of(const QPlainTextEdit* box) {
    const QTextCursor cursor = box->textCursor();
    const QTextDocument* doc = box->document();
    const int topLine = box->verticalScrollBar()->value();
    const QTextBlock block = doc->findBlockByLineNumber(topLine);
    int top = block.position();
    if (const QTextLayout* layout = block.layout();
        layout && topLine - block.firstLineNumber() < layout->lineCount())
        top += layout->lineAt(topLine - block.firstLineNumber()).textStart();
    return {cursor.anchor(), cursor.position(), top};
}

void ViewPlace::PutBack(QPlainTextEdit* box) const {
    QTextDocument* doc = box->document();
    QTextCursor cursor(doc);
    cursor.setPosition(Boundary(doc, anchor));
    cursor.setPosition(Boundary(doc, position), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    // Scrolling comes last, because setting the cursor may itself move the view.
    const int at = Boundary(doc, top);
    const QTextBlock block = doc->findBlock(at);
    doc->documentLayout()->blockBoundingRect(block);  // lays the block out
    const QTextLine line = LineOf(block, at);
    box->verticalScrollBar()->setValue(block.firstLineNumber() +
                                       (line.isValid() ? line.lineNumber() : 0));
}

}  // namespace sorivant
