// A file dropped on a watched widget is opened, never pasted as its address
// and never moved away from where it lies.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace sorivant {

class FileDrop : public QObject {
    Q_OBJECT

  public:
    // open runs from the event loop after the drop has finished, so that its
    // questions never hold up the program the file came from. accepting
    // says whether a file may be dropped now.
    FileDrop(std::function<bool()> accepting, std::function<void(const QString&)> open,
             QObject* parent);

    // Drops of anything but files are left to the widget.
    void Watch(QWidget* widget);

    // The first local file among the dragged data; empty when there is none.
    static QString DroppedFile(const QMimeData* data);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool()> accepting_;
    std::function<void(const QString&)> open_;
};

}  // namespace sorivant
