// Moves the keyboard focus to whatever the mouse passes over, unless suspended.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace sorivant {

class HoverFocus : public QObject {
    Q_OBJECT

  public:
    HoverFocus(std::function<bool()> suspended, QObject* parent);

    // A mouse move over source gives target the focus.
    void Watch(QWidget* source, QWidget* target);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool()> suspended_;
    QHash<QObject*, QPointer<QWidget>> targets_;
};

}  // namespace sorivant
