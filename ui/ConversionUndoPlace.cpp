#include "ui/ConversionUndoPlace.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace sorivant {
namespace {

// A position in doc that is not inside a surrogate pair.
int Boundary(const QTextDocument* doc, int pos) {
    pos = std::clamp(pos, 0, doc->characterCount() - 1);
    if (pos > 0 && doc->characterAt(pos).isLowSurrogate()) --pos;
    return pos;
}

}  // namespace

ConversionUndoPlace::ConversionUndoPlace(QPlainTextEdit* box, std::function<bool()> blocked)
    : QObject(box), box_(box), blocked_(std::move(blocked)) {
    box->installEventFilter(this);
}

void ConversionUndoPlace::Converted(int stepsBefore) {
    stepsBefore_ = stepsBefore;
    stepsAfter_ = box_->document()->availableUndoSteps();
    place_ = Current();
}

void ConversionUndoPlace::Undo() {
    if (blocked_()) return;
    // The undo stack stands right after the conversion: this undo is it.
    const bool conversion =
        stepsAfter_ >= 0 && box_->document()->availableUndoSteps() == stepsAfter_;
    box_->undo();
    if (conversion) PutBack(place_);
}

void ConversionUndoPlace::Redo() {
    if (blocked_()) return;
    // The undo stack stands right before the conversion: this redo is it.
    const bool conversion =
        stepsAfter_ >= 0 && box_->document()->availableUndoSteps() == stepsBefore_;
    box_->redo();
    if (conversion) PutBack(place_);
}

bool ConversionUndoPlace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo)) {
            Undo();
            return true;
        }
        if (key->matches(QKeySequence::Redo)) {
            Redo();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

ConversionUndoPlace::Place ConversionUndoPlace::Current() const {
    const QTextCursor cursor = box_->textCursor();
    return {cursor.anchor(), cursor.position(), box_->verticalScrollBar()->value()};
}

void ConversionUndoPlace::PutBack(const Place& place) {
    QTextDocument* doc = box_->document();
    QTextCursor cursor(doc);
    cursor.setPosition(Boundary(doc, place.anchor));
    cursor.setPosition(Boundary(doc, place.position), QTextCursor::KeepAnchor);
    box_->setTextCursor(cursor);
    box_->verticalScrollBar()->setValue(place.scroll);
}

}  // namespace sorivant
