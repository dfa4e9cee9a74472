#include "mainwindow/ColorComboBox.h"

#include "mainwindow/ColorNames.h"
#include "storage/ColorText.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace almanova {
namespace {
constexpr int SwatchSize = 16;

// The colour over a chequerboard, so see-through colours (and "Null") show as such.
QIcon Swatch(TAlphaColor color)
{
    QPixmap pixmap(SwatchSize, SwatchSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    const int half = SwatchSize / 2;
    painter.fillRect(0, 0, half, half, Qt::lightGray);
    painter.fillRect(half, half, half, half, Qt::lightGray);
    painter.fillRect(pixmap.rect(), QColor::fromRgba(color));
    painter.setPen(Qt::darkGray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
} // namespace

TColorComboBox::TColorComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setIconSize(QSize(SwatchSize, SwatchSize));
    const auto& colors = NamedColors();
    for (size_t i = 0; i < colors.size(); ++i)
        addItem(ColorDisplayNames()[i].toString(), QVariant::fromValue<quint32>(colors[i].Color));
    setCurrentIndex(FirstEntry);
    // The list closes by a choice, by Escape or by a click elsewhere; each hides its container.
    view()->window()->installEventFilter(this);
}

TAlphaColor TColorComboBox::Color() const { return currentData().value<quint32>(); }

void TColorComboBox::SetColor(TAlphaColor color)
{
    const auto& colors = NamedColors();
    const auto it
        = std::find_if(colors.begin(), colors.end(), [color](const TNamedColor& c) { return c.Color == color; });
    if (it != colors.end())
        setCurrentIndex(static_cast<int>(it - colors.begin()));
}

void TColorComboBox::showEvent(QShowEvent* event)
{
    // The swatches are drawn when the box is first shown: the settings panel is hidden at start-up.
    if (!FSwatches) {
        FSwatches = true;
        for (int i = 0; i < count(); ++i)
            setItemIcon(i, Swatch(itemData(i).value<quint32>()));
    }
    QComboBox::showEvent(event);
}

bool TColorComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()->window() && event->type() == QEvent::Hide)
        emit PopupClosed();
    return QComboBox::eventFilter(watched, event);
}

} // namespace almanova
