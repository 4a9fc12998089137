#include "ui/HoverFocus.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace sorivant {

HoverFocus::HoverFocus(std::function<bool()> suspended, QObject* parent)
    : QObject(parent), suspended_(std::move(suspended)) {}

void HoverFocus::Watch(QWidget* source, QWidget* target) {
    source->setMouseTracking(true);  // moves without a pressed button must arrive too
    source->installEventFilter(this);
    targets_.insert(source, target);
}

bool HoverFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && !suspended_()) {
        // A move that a child left unhandled comes up to its parent too; only
        // the control actually under the pointer counts.
        const auto* source = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QWidget* target = targets_.value(watched);
        if (target && !source->childAt(at) && !target->hasFocus()) {
            // Marked as a keyboard focus change, so the style draws the focus
            // frame: Space and Enter now act on this control, and the user
            // sees which.
            target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            target->setFocus(Qt::MouseFocusReason);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sorivant
