#include "platform/StockIcons.h"

#include "platform/VectorIcon.h"

#include <QPainter>

namespace almanova {

// Designed on a 40 x 40 grid, shown at 16 to 40 pixels (and twice that on dense screens).
QIcon SaveIcon()
{
    return DrawIcon({40, 40}, {0.4, 0.5, 0.8, 1, 2}, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0x6E, 0xB5));
        p.drawRoundedRect(QRectF(5, 5, 30, 30), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(11, 5, 18, 11));
        p.setBrush(QColor(0x3A, 0x6E, 0xB5));
        p.drawRect(QRectF(23, 7, 4, 7));
        p.setBrush(QColor(0xE8, 0xEE, 0xF6));
        p.drawRect(QRectF(10, 21, 20, 12));
    });
}

} // namespace almanova
