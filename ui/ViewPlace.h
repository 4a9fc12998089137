// Where the user is in the text box: the selection and the scroll position,
// taken before the whole text is replaced and put back after.
#pragma once

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace sorivant {

struct ViewPlace {
    int anchor = 0;
    int position = 0;
    int scroll = 0;

    static ViewPlace Of(const QPlainTextEdit* box) {
        const QTextCursor cursor = box->textCursor();
        return {cursor.anchor(), cursor.position(), box->verticalScrollBar()->value()};
    }

    // Positions past the end of a shorter text go to its end, and never into
    // the middle of a surrogate pair.
    void PutBack(QPlainTextEdit* box) const {
        QTextDocument* doc = box->document();
        QTextCursor cursor(doc);
        cursor.setPosition(Boundary(doc, anchor));
        cursor.setPosition(Boundary(doc, position), QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        box->verticalScrollBar()->setValue(scroll);
    }

  private:
    static int Boundary(const QTextDocument* doc, int pos) {
        pos = std::clamp(pos, 0, doc->characterCount() - 1);
        if (pos > 0 && doc->characterAt(pos).isLowSurrogate()) --pos;
        return pos;
    }
};

}  // namespace sorivant
