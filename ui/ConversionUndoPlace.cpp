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

void ConversionUndoPlace::Converted(int stepsBefore) {
    stepsBefore_ = stepsBefore;
    stepsAfter_ = box_->document()->availableUndoSteps();
    place_ = ViewPlace::Of(box_);
}

void ConversionUndoPlace::Undo() {
    // The undo stack stands right after the conversion: this undo is it.
    Step(stepsAfter_, [this] { box_->undo(); });
}

void ConversionUndoPlace::Redo() {
    // The undo stack stands right before the conversion: this redo is it.
    Step(stepsBefore_, [this] { box_->redo(); });
}

void ConversionUndoPlace::Step(int conversionAt, const std::function<void()>& step) {
    if (blocked_()) return;
    const bool conversion =
        stepsAfter_ >= 0 && box_->document()->availableUndoSteps() == conversionAt;
    step();
    if (conversion) place_.PutBack(box_);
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

}  // namespace sorivant
