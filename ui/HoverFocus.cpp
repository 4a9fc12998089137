#include "ui/HoverFocus.h"

#include <QEvent>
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
        if (QWidget* target = targets_.value(watched); target && !target->hasFocus())
            target->setFocus(Qt::MouseFocusReason);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sorivant
