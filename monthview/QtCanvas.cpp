#include "monthview/QtCanvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPixmap>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <QTextLayout>

namespace almanova {
namespace {
Qt::Alignment Horizontal(TTextAlign align)
{
    switch (align) {
    case TTextAlign::Leading: return Qt::AlignLeft;
    case TTextAlign::Trailing: return Qt::AlignRight;
    case TTextAlign::Center: break;
    }
    return Qt::AlignHCenter;
}

// Coordinates far enough inside the int range that device pixels can be taken from them; anything
// else (not a number, astronomically far) is drawn nowhere.
bool Drawable(const QRectF& rect)
{
    constexpr qreal limit = 1e7;
    for (const qreal v : {rect.left(), rect.top(), rect.right(), rect.bottom()})
        if (!(std::fabs(v) < limit))
            return false;
    return true;
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect InkBounds(const QImage& image)
{
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = y;
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where lines of the given height start within a box of the given height.
qreal TopWithin(qreal box, qreal lines, TTextAlign vertical)
{
    switch (vertical) {
    case TTextAlign::Leading: return 0;
    case TTextAlign::Trailing: return box - lines;
    case TTextAlign::Center: break;
    }
    return (box - lines) / 2;
}


// A widget measures itself in logical units, an image or a pixmap in its pixels.
QSizeF LogicalSize(const QPaintDevice& device)
{
    switch (device.devType()) {
    case QInternal::Image: return static_cast<const QImage&>(device).deviceIndependentSize();
    case QInternal::Pixmap: return static_cast<const QPixmap&>(device).deviceIndependentSize();
    default: return QSizeF(device.width(), device.height());
    }
}
} // namespace

float TQtCanvas::Width() const { return static_cast<float>(FSize.isValid() ? FSize.width() : LogicalSize(FDevice).width()); }

float TQtCanvas::Height() const
{
    return static_cast<float>(FSize.isValid() ? FSize.height() : LogicalSize(FDevice).height());
}

bool TQtCanvas::BeginScene()
{
    if (FPainter.isActive())
        return true;
    if (!FPainter.begin(&FDevice))
        return false;
    FPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    return true;
}

void TQtCanvas::EndScene()
{
    if (FPainter.isActive())
        FPainter.end();
    FScaled.Prune();
    FTexts.Prune();
}

void TQtCanvas::SetFont(const QString& family, float size, bool bold)
{
    // A size that is no number keeps the font as large as it was.
    const int pixels = std::isfinite(size) ? static_cast<int>(std::lround(std::clamp(size, 1.0f, 1000.0f)))
                                           : FFont.pixelSize();
    if (FFamily == family && FFont.pixelSize() == pixels && FFont.bold() == bold)
        return;
    FFamily = family;
    // A family another one stands in for ("宋体" for the installed Song-style face) is asked for by the
    // installed one's name: for a name no font has, Qt first builds a fallback list through
    // fontconfig, a third of the first paint's work.
    FFont = QFont(QFont::substitute(family));
    FFont.setPixelSize(pixels);
    FFont.setBold(bold);
}

QImage TQtCanvas::Scaled(const QImage& picture, const QRect& source, const QSize& size, bool smooth)
{
    const TScaledKey key{picture.cacheKey(), source.x(), source.y(), source.width(), source.height(),
                         size.width(), size.height(), smooth};
    if (const QImage* cached = FScaled.Find(key))
        return *cached;
    const QImage part = source == picture.rect() ? picture : picture.copy(source);
    return FScaled.Store(key, part.scaled(size, Qt::IgnoreAspectRatio,
                                          smooth ? Qt::SmoothTransformation : Qt::FastTransformation));
}

void TQtCanvas::DrawBitmap(const QImage& picture, const QRectF& source, const QRectF& destination, float opacity,
                           bool highSpeed)
{
    if (!FPainter.isActive() || picture.isNull() || !Drawable(source) || !Drawable(destination) || destination.isEmpty())
        return;
    const QRect part = source.toAlignedRect().intersected(picture.rect());
    if (part.isEmpty())
        return;
    // Scaled to the device pixels the destination covers, the picture is then copied one to one.
    const QRect pixels = FPainter.deviceTransform().mapRect(destination).toAlignedRect();
    FPainter.save();
    if (FShape)
        FPainter.setClipPath(FShape(), Qt::IntersectClip);
    FPainter.setOpacity(opacity);
    DrawOnPixels(pixels.topLeft(), Scaled(picture, part, pixels.size(), !highSpeed));
    FPainter.restore();
}

void TQtCanvas::DrawEllipse(const QRectF& rect, float opacity)
{
    if (!FPainter.isActive() || !Drawable(rect))
        return;
    FPainter.setOpacity(opacity);
    FPainter.setPen(QPen(QColor::fromRgba(FStroke), 1));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawEllipse(rect);
}

void TQtCanvas::FillEllipse(const QRectF& rect, float opacity)
{
    if (!FPainter.isActive() || !Drawable(rect))
        return;
    FPainter.setOpacity(opacity);
    FPainter.setPen(Qt::NoPen);
    FPainter.setBrush(QColor::fromRgba(FFill));
    FPainter.drawEllipse(rect);
}

// Lines are one font size high, as the text sizes of the month view assume: a 10 font fills a line of
// 10 units. The font's ascent and descent share that line in their own ratio. (Qt's own line box, of
// ascent plus descent, is almost one and a half sizes high for the Chinese faces, which would push
// the day numbers onto the lunar texts.) Returns the height of all lines.
qreal TQtCanvas::LayOut(QTextLayout& layout, qreal width, bool wordWrap, TTextAlign horizontal) const
{
    const QFontMetricsF metrics(FFont, &FDevice);
    const qreal size = FFont.pixelSize();
    const qreal baseline = size * metrics.ascent() / qMax(metrics.ascent() + metrics.descent(), qreal(1));
    QTextOption option(Horizontal(horizontal));
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
        line.setLineWidth(qMax(width, qreal(0)));
        line.setPosition(QPointF(0, lines * size + baseline - line.ascent()));
    }
    layout.endLayout();
    return lines * size;
}

// The text as an image, placed as it falls in a box whose top-left corner lies `fraction` into a
// device pixel. It is not clipped to the box: glyphs reaching past it are kept.
TQtCanvas::TTextImage TQtCanvas::RenderText(const QString& text, const QSizeF& box, QPointF fraction, bool wordWrap,
                                            TTextAlign horizontal, TTextAlign vertical) const
{
    QTextLayout layout(text, FFont, &FDevice);
    const qreal height = LayOut(layout, box.width(), wordWrap, horizontal);
    const QPointF origin = fraction + QPointF(0, TopWithin(box.height(), height, vertical));

    QRectF covered;
    for (int i = 0; i < layout.lineCount(); ++i)
        covered |= layout.lineAt(i).naturalTextRect();
    const qreal margin = FFont.pixelSize() / 4.0 + 2;  // glyphs reach somewhat past their advance and line
    const QRect area = covered.translated(origin).adjusted(-margin, -margin, margin, margin).toAlignedRect();

    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor::fromRgba(FFill));
    layout.draw(&painter, origin - QPointF(area.topLeft()));
    painter.end();
    // Only the inked part is kept: the large month number is mostly empty line box.
    const QRect ink = InkBounds(image);
    return TTextImage{ink.isEmpty() ? QImage() : image.copy(ink), area.topLeft() + ink.topLeft()};
}

void TQtCanvas::FillText(const QRectF& rect, const QString& text, bool wordWrap, float opacity,
                         TTextAlign horizontal, TTextAlign vertical)
{
    if (!FPainter.isActive() || text.isEmpty() || !Drawable(rect))
        return;
    FPainter.setOpacity(opacity);
    const QTransform device = FPainter.deviceTransform();
    if (device.type() > QTransform::TxTranslate) {
        // A scaled device (a high-density screen) gets the text laid out and drawn in place.
        QTextLayout layout(text, FFont, &FDevice);
        const qreal height = LayOut(layout, rect.width(), wordWrap, horizontal);
        FPainter.setPen(QColor::fromRgba(FFill));
        layout.draw(&FPainter, rect.topLeft() + QPointF(0, TopWithin(rect.height(), height, vertical)));
        return;
    }

    const QPointF corner = device.map(rect.topLeft());
    const QPoint pixel(qFloor(corner.x()), qFloor(corner.y()));
    const int fractionX = qRound((corner.x() - pixel.x()) * 64);
    const int fractionY = qRound((corner.y() - pixel.y()) * 64);
    const TTextKey key{text,      FFont.family(), FFont.pixelSize(), FFont.bold(), FFill,     wordWrap,
                       horizontal, vertical,      rect.width(),      rect.height(), fractionX, fractionY};
    const TTextImage* rendered = FTexts.Find(key);
    if (!rendered)
        rendered = &FTexts.Store(key, RenderText(text, rect.size(), QPointF(fractionX, fractionY) / 64, wordWrap,
                                                 horizontal, vertical));
    DrawOnPixels(pixel + rendered->Offset, rendered->Image);
}

// Untransformed, an image is blended line by line; through the painter's transform or its smooth
// interpolation it would go the far slower way of a textured fill. The world transform is set so that,
// with the device's own scale (a high-density screen) after it, positions are device pixels.
void TQtCanvas::DrawOnPixels(QPoint pixel, const QImage& image)
{
    if (image.isNull())
        return;
    FPainter.save();
    FPainter.setWorldTransform(FPainter.deviceTransform().inverted() * FPainter.worldTransform());
    FPainter.drawImage(pixel, image);
    FPainter.restore();
}

} // namespace almanova
