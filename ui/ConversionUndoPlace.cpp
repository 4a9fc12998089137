/*
 * Takes the box's undo and redo keys before the box sees them and performs the step itself.
 * Converted records the undo counts on both sides of a conversion; Step compares the present count
 * with one of them and, on a match, puts the matching view place back after the step.
 */
#include "ui/ConversionUndoPlace.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace sorivant {

ConversionUndoPlace::ConversionUndoPlace(QPlainTextEdit* box, std::function<bool()> blocked)
    : QObject(box), box_(box), blocked_(std::move(blocked)) {
    box->installEventFilter(this);
}

void ConversionUndoPlace::Converted(int stepsBefore, const ViewPlace& before,
                                    const ViewPlace& after) {
    stepsBefore_ = stepsBefore;
    stepsAfter_ = box_->document()->availableUndoSteps();
    before_ = before;
    after_ = after;
}

void ConversionUndoPlace::Undo() {
    // The undo stack stands right after the conversion: this undo is it.
    Step(stepsAfter_, before_, [this] { box_->undo(); });
}

void ConversionUndoPlace::Redo() {
    // The undo stack stands right before the conversion: this redo is it.
    Step(stepsBefore_, after_, [this] { box_->redo(); });
}

void ConversionUndoPlace::Step(int conversionAt, const ViewPlace& place,
                               const std::function<void()>& step) {
    if (blocked_()) return;
    // Read before step() changes the count. With 3 steps before and 5 after, an undo at 5 restores
    // before_ and a redo at 3 restores after_; at 4 the view stays where the box puts it.
    const bool conversion =
        stepsAfter_ >= 0 && box_->document()->availableUndoSteps() == conversionAt;
    step();
    if (conversion) place.PutBack(box_);
}

bool ConversionUndoPlace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo)) {
            Undo();
            // Returning true keeps the box from undoing a second time.
            return true;
        }
        if (key->matches(QKeySequence::Redo)) {
            Redo();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sorivant
