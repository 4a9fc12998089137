/*
 * Ties keys to commands in two ways: shortcuts on the window call the command directly, while an
 * event filter turns Enter on a watched button into a click.
 */
#include "ui/CommandKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShortcut>
#include <QStringList>
#include <QWidget>

namespace sorivant {

void AddWindowKeys(QWidget* window, const QList<QKeySequence>& keys, std::function<void()> run) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, run);
    }
}

void AddCommandKeys(QWidget* window, QAbstractButton* button, const QList<QKeySequence>& keys,
                    std::function<void()> run) {
    AddWindowKeys(window, keys, std::move(run));
    QStringList names;
    for (const QKeySequence& key : keys) names << key.toString(QKeySequence::NativeText);
    // One arg call fills both places, so a "%2" in the button's text stays as it is.
    button->setToolTip(
        QStringLiteral("%1 (%2)").arg(button->text(), names.join(QStringLiteral(", "))));
}

void EnterPressesButton::Watch(QAbstractButton* button) { button->installEventFilter(this); }

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The number pad's Enter carries KeypadModifier, which must not count as a modifier here.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            mods == Qt::NoModifier && !key->isAutoRepeat()) {
            // Repeats from a held key never get here, so one press clicks once; the cast relies on
            // Watch taking only buttons.
            static_cast<QAbstractButton*>(watched)->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sorivant
