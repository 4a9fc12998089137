/*
 * Answers drags that carry a local file and leaves other events to the widget. Each of the three
 * drag stages gets the same checks, and a drop also queues the call that opens the file.
 */
#include "ui/FileDrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace sorivant {

FileDrop::FileDrop(std::function<bool()> accepting, std::function<void(const QString&)> open,
                   QObject* parent)
    : QObject(parent), accepting_(std::move(accepting)), open_(std::move(open)) {}

void FileDrop::Watch(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

QString FileDrop::DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // The drag enter and drag move events derive from QDropEvent, so one cast serves all three
    // types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = DroppedFile(drop->mimeData());
    if (file.isEmpty()) return QObject::eventFilter(watched, event);
    // Handled here either way, so the text box never pastes the file's address.
    if (!accepting_() || QFileInfo(file).isDir() || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The path is captured by value because the event is gone by then; with this as context, the
    // call is dropped if the filter is destroyed first.
    if (type == QEvent::Drop) QTimer::singleShot(0, this, [this, file] { open_(file); });
    return true;
}

}  // namespace sorivant
