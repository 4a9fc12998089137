/*
 * Paints the pointer's SVG resource into a pixmap and wraps it as a cursor.
 */
#include "ui/ButtonPointer.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace sorivant {

QCursor MakeButtonPointer(qreal devicePixelRatio) {
    QSvgRenderer renderer(QStringLiteral(":/cursors/pointer.svg"));
    if (!renderer.isValid()) return QCursor(Qt::ArrowCursor);
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // A ratio of 1.5 gives 48 device pixels, shown as 32.
    const int side = qRound(32 * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        // The block ends painting before the pixmap is used again.
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    return QCursor(pixmap, kButtonPointerHotSpot.x(), kButtonPointerHotSpot.y());
}

}  // namespace sorivant
