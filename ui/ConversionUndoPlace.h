// Undoing or redoing a conversion replaces the whole text, which would leave
// the view at its end; this keeps the cursor and the scroll position where
// they were, whichever way the user undoes (the box's own keys or the
// window's).
#pragma once

#include <QObject>
#include <functional>

#include "ui/ViewPlace.h"

namespace sorivant {

class ConversionUndoPlace : public QObject {
    Q_OBJECT

  public:
    // blocked: undo and redo do nothing meanwhile (a conversion runs).
    ConversionUndoPlace(QPlainTextEdit* box, std::function<bool()> blocked);

    // A conversion has just put its result in as one undo step, on top of
    // the stepsBefore undo steps the document had (the toolkit counts each
    // change within a step). Undo returns to before, redo to after.
    void Converted(int stepsBefore, const ViewPlace& before, const ViewPlace& after);
    // The text was replaced with another (New, Open): its undo stack is new.
    void Forget() { stepsAfter_ = -1; }

    void Undo();
    void Redo();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Undoes or redoes one step; the view goes to place when the step is
    // the conversion, which the undo stack stands at when it has
    // conversionAt steps.
    void Step(int conversionAt, const ViewPlace& place, const std::function<void()>& step);

    QPlainTextEdit* box_;
    std::function<bool()> blocked_;
    // Undo steps the document had right before and right after the
    // conversion; -1 when there is none to undo or redo.
    int stepsBefore_ = -1;
    int stepsAfter_ = -1;
    ViewPlace before_;
    ViewPlace after_;
};

}  // namespace sorivant
