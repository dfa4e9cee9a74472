#pragma once

#include "core/AlphaColor.h"

#include <QImage>
#include <QRectF>
#include <QString>

namespace almanova {

// Where text sits along one axis of its rectangle: left or top, centre, right or bottom.
enum class TTextAlign { Leading, Center, Trailing };

// The drawing surface the month view paints on. Sizes and positions are in the surface's units; a
// font size is in the same units (a 16 font is 16 units high).
class TCanvas {
public:
    virtual ~TCanvas() = default;

    // The surface's current size.
    virtual float Width() const = 0;
    virtual float Height() const = 0;

    // Bracket the drawing of one scene. The result says whether the surface is ready; the calls in
    // between are safe either way.
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;

    // A solid stroke for outlines and a solid fill for shapes and text; they stay until changed.
    virtual void SetStroke(TAlphaColor color) = 0;
    virtual void SetFill(TAlphaColor color) = 0;
    virtual void SetFont(const QString& family, float size, bool bold) = 0;

    // The source part of the picture stretched to the destination, aspect ratio not kept;
    // highSpeed false asks for smooth interpolation.
    virtual void DrawBitmap(const QImage& picture, const QRectF& source, const QRectF& destination,
                            float opacity, bool highSpeed) = 0;
    // Outline (with the stroke) or filled area (with the fill) of the ellipse inscribed in the rectangle.
    virtual void DrawEllipse(const QRectF& rect, float opacity) = 0;
    virtual void FillEllipse(const QRectF& rect, float opacity) = 0;
    // Text laid out in the rectangle with the fill colour and the font.
    virtual void FillText(const QRectF& rect, const QString& text, bool wordWrap, float opacity,
                          TTextAlign horizontal, TTextAlign vertical) = 0;
};

} // namespace almanova
