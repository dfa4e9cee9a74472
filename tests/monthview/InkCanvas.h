#pragma once

#include "monthview/QtCanvas.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace almanova::test {

// A canvas that draws each call alone, through the Qt canvas, on a clear image at a device pixel
// ratio, and writes down where its ink went: the rectangle, in the surface's units, of the device
// pixels it covered at least a quarter. So a test sees what a call really paints, not only the
// rectangle it was given: a glyph reaching past its box, a picture's empty margins.
class TInkCanvas final : public TCanvas {
public:
    enum class TKind { Text, Picture, Outline, Disc };
    struct TInk {
        TKind Kind;
        QString Text; // what a text call wrote
        TAlphaColor Colour; // the fill, or the stroke of an outline
        float Opacity;
        QRectF Box;   // empty when the call left no ink
    };

    explicit TInkCanvas(qreal ratio, float width = 280, float height = 250)
        : FRatio(ratio)
        , FWidth(width)
        , FHeight(height)
    {
    }

    QList<TInk> Inks;

    float Width() const override { return FWidth; }
    float Height() const override { return FHeight; }
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void SetStroke(TAlphaColor color) override { FStroke = color; }
    void SetFill(TAlphaColor color) override { FFill = color; }
    void SetFont(const QString& family, float size, bool bold) override
    {
        FFamily = family;
        FSize = size;
        FBold = bold;
    }
    void DrawBitmap(const QImage& picture, const QRectF& source, const QRectF& destination, float opacity,
                    bool highSpeed) override
    {
        Record(TKind::Picture, {}, opacity, destination,
               [&](TCanvas& c) { c.DrawBitmap(picture, source, destination, opacity, highSpeed); });
    }
    void DrawEllipse(const QRectF& rect, float opacity) override
    {
        Record(TKind::Outline, {}, opacity, rect, [&](TCanvas& c) { c.DrawEllipse(rect, opacity); });
    }
    void FillEllipse(const QRectF& rect, float opacity) override
    {
        Record(TKind::Disc, {}, opacity, rect, [&](TCanvas& c) { c.FillEllipse(rect, opacity); });
    }
    void FillText(const QRectF& rect, const QString& text, bool wordWrap, float opacity, TTextAlign horizontal,
                  TTextAlign vertical) override
    {
        Record(TKind::Text, text, opacity, rect,
               [&](TCanvas& c) { c.FillText(rect, text, wordWrap, opacity, horizontal, vertical); });
    }

    // The first text call that wrote the text; null when there is none.
    const TInk* Text(const QString& text) const
    {
        for (const TInk& ink : Inks)
            if (ink.Kind == TKind::Text && ink.Text == text)
                return &ink;
        return nullptr;
    }
    // Where its ink went; empty when there is no such call.
    QRectF TextBox(const QString& text) const
    {
        const TInk* ink = Text(text);
        return ink ? ink->Box : QRectF();
    }

private:
    template <typename Draw>
    void Record(TKind kind, const QString& text, float opacity, const QRectF& given, Draw draw)
    {
        QImage image(QSizeF(FWidth * FRatio, FHeight * FRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(FRatio);
        image.fill(Qt::transparent);
        {
            TQtCanvas canvas(image);
            canvas.BeginScene();
            canvas.SetStroke(FStroke);
            canvas.SetFill(FFill);
            canvas.SetFont(FFamily, FSize, FBold);
            draw(canvas);
            canvas.EndScene();
        }
        // Ink is looked for around the rectangle given, by as much as a glyph may reach past it.
        const qreal reach = 4 + FSize;
        const QRect scan = QRectF(given.topLeft() * FRatio, given.bottomRight() * FRatio)
                               .adjusted(-reach * FRatio, -reach * FRatio, reach * FRatio, reach * FRatio)
                               .toAlignedRect()
                               .intersected(image.rect());
        const int least = qMax(1, qRound(255 * opacity / 4));
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = scan.top(); y <= scan.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = scan.left(); x <= scan.right(); ++x) {
                if (qAlpha(line[x]) < least)
                    continue;
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = y;
            }
        }
        const QRectF box = right < 0 ? QRectF()
                                     : QRectF(QPointF(left, top) / FRatio, QPointF(right + 1, bottom + 1) / FRatio);
        Inks.append(TInk{kind, text, kind == TKind::Outline ? FStroke : FFill, opacity, box});
    }

    qreal FRatio;
    float FWidth;
    float FHeight;
    TAlphaColor FStroke = 0;
    TAlphaColor FFill = 0;
    QString FFamily;
    float FSize = 12;
    bool FBold = false;
};

} // namespace almanova::test
