// The main window's keyboard: a shortcut for each command button, shown in
// its tooltip, and Enter on a focused button pressing it.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class QAbstractButton;
class QWidget;

namespace sorivant {

// Keys anywhere in window run the command; the button's tooltip names them.
void AddCommandKeys(QWidget* window, QAbstractButton* button, const QList<QKeySequence>& keys,
                    std::function<void()> run);

// Keys anywhere in window run action, unless a focused control takes them
// as its own (the text box does its own undo while it has the focus).
void AddWindowKeys(QWidget* window, const QList<QKeySequence>& keys, std::function<void()> run);

// Enter or Return on a watched button clicks it, as Space does.
class EnterPressesButton : public QObject {
    Q_OBJECT

  public:
    explicit EnterPressesButton(QObject* parent) : QObject(parent) {}
    void Watch(QAbstractButton* button);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace sorivant
