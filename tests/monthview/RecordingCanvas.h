/*
 * Formats the arguments of each drawing call into one string and appends it to a single list, so
 * the list's order is the paint order. Size queries answer with the constructor's numbers and
 * leave no line. Tests match these strings literally or parse them, as WeekNumbersTest does with
 * its regular expression, so a change to a word, a space or a number format here changes what
 * those tests see. The lists only grow: a test that wants one paint alone clears them first.
 */
#pragma once

#include "monthview/Canvas.h"

#include <QStringList>

namespace almanova::test {

// A canvas that paints nothing and writes every call down as one line of text, so a test compares
// what was drawn, in which order and with which parameters, and a failure shows the difference.
class TRecordingCanvas final : public TCanvas {
public:
    explicit TRecordingCanvas(float width = 280, float height = 250) : FWidth(width), FHeight(height) {}

    QStringList Calls;

    float Width() const override { return FWidth; }
    float Height() const override { return FHeight; }
    bool BeginScene() override
    {
        Calls << QStringLiteral("BeginScene");
        return true;
    }
    void EndScene() override { Calls << QStringLiteral("EndScene"); }
    void SetStroke(TAlphaColor color) override { Calls << QStringLiteral("SetStroke %1").arg(Color(color)); }
    void SetFill(TAlphaColor color) override { Calls << QStringLiteral("SetFill %1").arg(Color(color)); }
    void SetFont(const QString& family, float size, bool bold) override
    {
        Calls << QStringLiteral("SetFont %1 %2%3").arg(family).arg(size).arg(bold ? QStringLiteral(" bold") : QString());
    }
    void DrawBitmap(const QImage& picture, const QRectF& source, const QRectF& destination, float opacity,
                    bool highSpeed) override
    {
        Calls << QStringLiteral("DrawBitmap %1x%2 from %3 to %4 %5%6")
                     .arg(picture.width())
                     .arg(picture.height())
                     .arg(Rect(source), Rect(destination))
                     .arg(opacity)
                     .arg(highSpeed ? QStringLiteral(" fast") : QStringLiteral(" smooth"));
        // The line above carries only the picture's size; its pixels can be checked here. The n-th
        // picture belongs to the n-th DrawBitmap line as long as both lists are cleared together.
        Pictures << picture;
    }
    void DrawEllipse(const QRectF& rect, float opacity) override
    {
        Calls << QStringLiteral("DrawEllipse %1 %2").arg(Rect(rect)).arg(opacity);
    }
    void FillEllipse(const QRectF& rect, float opacity) override
    {
        Calls << QStringLiteral("FillEllipse %1 %2").arg(Rect(rect)).arg(opacity);
    }
    void FillText(const QRectF& rect, const QString& text, bool wordWrap, float opacity, TTextAlign horizontal,
                  TTextAlign vertical) override
    {
        // The rectangle is written without blanks, so a pattern can skip it as one word: FillText
        // (18,30)-(52,50) "5" 1 center leading.
        Calls << QStringLiteral("FillText %1 \"%2\"%3 %4 %5 %6")
                     .arg(Rect(rect), text, wordWrap ? QStringLiteral(" wrap") : QString())
                     .arg(opacity)
                     .arg(Align(horizontal), Align(vertical));
    }

    // The pictures handed to DrawBitmap, in order.
    QList<QImage> Pictures;

    // "(left,top)-(right,bottom)", as the calls write a rectangle.
    static QString Rect(const QRectF& r)
    {
        // Whole numbers print without decimals, and a QRectF's right edge is left plus width: x 18
        // with width 34 gives 18 and 52.
        return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    }

private:
    // Padded to eight hex digits, so a zero alpha stays visible: 0x00FF0000 is written 00FF0000.
    static QString Color(TAlphaColor color) { return QStringLiteral("%1").arg(color, 8, 16, QChar(u'0')).toUpper(); }
    static QString Align(TTextAlign align)
    {
        switch (align) {
        case TTextAlign::Leading: return QStringLiteral("leading");
        case TTextAlign::Trailing: return QStringLiteral("trailing");
        case TTextAlign::Center: break;
        }
        return QStringLiteral("center");
    }

    float FWidth;
    float FHeight;
};

} // namespace almanova::test
