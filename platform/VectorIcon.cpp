/*
 * Runs the same drawing code once per scale, each time into a fresh transparent pixmap.
 */
#include "platform/VectorIcon.h"

#include <QPainter>
#include <QPixmap>

namespace almanova {

QIcon DrawIcon(const QSize& grid, std::initializer_list<qreal> scales, const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    for (const qreal scale : scales) {
        // A 40 x 40 grid at scale 0.4 gives 16 x 16 pixels, while draw keeps using grid
        // coordinates.
        QPixmap pixmap((QSizeF(grid) * scale).toSize());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace almanova
