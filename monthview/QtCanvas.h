#pragma once

#include "monthview/Canvas.h"
#include "monthview/PaintCache.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <functional>
#include <tuple>

class QPaintDevice;
class QTextLayout;

namespace almanova {

// The canvas on a Qt paint device (a widget during its paint event, or an image). A scene opens a
// painter on the device and closes it again.
//
// A month is painted again and again with the same pictures and texts, so what is costly to make
// is kept from one scene to the next and dropped when a scene no longer uses it: pictures scaled to
// the device pixels they cover, and texts laid out and rendered.
//
// Its size is the device's unless one is given: a widget may stand for a larger surface that a month
// grid takes its measure from.
class TQtCanvas final : public TCanvas {
public:
    explicit TQtCanvas(QPaintDevice& device, const QSizeF& size = QSizeF())
        : FDevice(device)
        , FSize(size)
    {
        FFont.setPixelSize(12);
    }

    void SetSize(const QSizeF& size) { FSize = size; }
    float Width() const override;
    float Height() const override;
    bool BeginScene() override;
    void EndScene() override;
    // The outline of the surface, asked for at every picture drawn: pictures are clipped to it (a
    // background picture keeps the surface's rounded corners). None by default.
    void SetShape(std::function<QPainterPath()> shape) { FShape = std::move(shape); }
    void SetStroke(TAlphaColor color) override { FStroke = color; }
    void SetFill(TAlphaColor color) override { FFill = color; }
    void SetFont(const QString& family, float size, bool bold) override;
    void DrawBitmap(const QImage& picture, const QRectF& source, const QRectF& destination, float opacity,
                    bool highSpeed) override;
    void DrawEllipse(const QRectF& rect, float opacity) override;
    void FillEllipse(const QRectF& rect, float opacity) override;
    void FillText(const QRectF& rect, const QString& text, bool wordWrap, float opacity, TTextAlign horizontal,
                  TTextAlign vertical) override;

private:
    // A picture by its identity, the part taken, the device size and the interpolation.
    using TScaledKey = std::tuple<qint64, int, int, int, int, int, int, bool>;
    // A text by everything that decides its pixels: text, font family, size and weight, colour,
    // wrapping, alignments, box size and the box's position within a device pixel (in 1/64).
    using TTextKey = std::tuple<QString, QString, int, bool, TAlphaColor, bool, TTextAlign, TTextAlign, qreal, qreal,
                                int, int>;
    struct TTextImage {
        QImage Image;
        QPoint Offset;  // of the image from the device pixel holding the box's top-left corner
    };

    QImage Scaled(const QImage& picture, const QRect& source, const QSize& size, bool smooth);
    void DrawOnPixels(QPoint pixel, const QImage& image);
    qreal LayOut(QTextLayout& layout, qreal width, bool wordWrap, TTextAlign horizontal) const;
    TTextImage RenderText(const QString& text, const QSizeF& box, QPointF fraction, bool wordWrap,
                          TTextAlign horizontal, TTextAlign vertical) const;

    QPaintDevice& FDevice;
    QSizeF FSize;
    std::function<QPainterPath()> FShape;
    QPainter FPainter;
    TAlphaColor FStroke = 0;
    TAlphaColor FFill = 0;
    QString FFamily; // as asked for by SetFont
    QFont FFont;  // sized in pixels, 12 until SetFont
    TPaintCache<TScaledKey, QImage> FScaled;
    TPaintCache<TTextKey, TTextImage> FTexts;
};

} // namespace almanova
