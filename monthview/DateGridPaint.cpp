#include "monthview/DateGrid.h"

#include "calendar/CalendarText.h"
#include "core/FilePlaces.h"
#include "core/Clock.h"
#include "monthview/Canvas.h"
#include "monthview/CellPlaces.h"
#include "monthview/DayText.h"
#include "monthview/SongFont.h"
#include "monthview/WeatherPicture.h"

namespace almanova {
namespace {
constexpr TAlphaColor RingColor = 0xFF0000FF;
constexpr TAlphaColor FestivalDayColor = 0xFF0000FF;
constexpr TAlphaColor TodayDiscColor = 0xFF808080;
constexpr TAlphaColor MemoStarColor = 0xFFFF0000;
// The holiday badge: white on red for a day off, white on grey for a working weekend, opaque so it
// reads on any background picture.
constexpr TAlphaColor OffDayBadgeColor = 0xFFE0201B;
constexpr TAlphaColor WorkdayBadgeColor = 0xFF6B6B6B;
constexpr TAlphaColor BadgeTextColor = 0xFFFFFFFF;
constexpr float BadgeTextSize = 8;
constexpr float StarSize = 10;
constexpr float YearLineSize = 12;
constexpr float WeekNumberSize = 11;

QRectF Area(float left, float top, float right, float bottom) { return QRectF(QPointF(left, top), QPointF(right, bottom)); }

QRectF WholePicture(const QImage& picture) { return QRectF(picture.rect()); }

// The icon of a weather description: description + ".png" in the pictures folder.
QString WeatherIconPath(const QString& weather)
{
    return FilePlaces().Pictures + weather + QStringLiteral(".png");
}
} // namespace

void TDateGrid::DrawGrid()
{
    const int cw = iCellWidth;
    const int ch = iCellHeight;
    CanvasX.SetStroke(RingColor);
    CanvasX.BeginScene();

    // The background overhangs the surface by 5 units at the left and top and 20 at the right and bottom.
    if (!BackFile.isEmpty()) {
        const QImage back = FPictures.Load(BackFile);
        if (!back.isNull())
            CanvasX.DrawBitmap(back, WholePicture(back),
                               Area(-5, -5, iLeft * 2 + iWidth + 20, iTop * 2 + iHeight + 20), 1, false);
    }

    // Date values 1 to 7 are Sunday 1899-12-31 to Saturday 1900-01-06.
    for (int i = 0; i < 7; ++i) {
        const int weekday = (i + FirstDay()) % 7 + 1;
        CanvasX.SetFill(XQColor);
        CanvasX.SetFont(SongFamily, 13, true);
        CanvasX.FillText(Area(iLeft + i * cw, iTop, iLeft + (i + 1) * cw, iTop + ch), WeekDayName(weekday), true, XQtmd,
                         TTextAlign::Center, TTextAlign::Center);
    }

    // Behind the cells, which paint over it.
    CanvasX.SetFill(YFColor);
    CanvasX.SetFont(SongFamily, 140, true);
    CanvasX.FillText(Area(iLeft, iTop, iLeft + iWidth, iTop + iHeight), QString::number(DateOf(Date).month()), true,
                     YFtmd, TTextAlign::Center, TTextAlign::Center);
    // The year in small type at the foot of the grid, where no day ever stands; it is read like the lunar
    // texts, in their colour and opacity.
    CanvasX.SetFill(NLColor);
    CanvasX.SetFont(SongFamily, YearLineSize, true);
    const TRectF year = YearLinePlace();
    CanvasX.FillText(Area(year.Left, year.Top, year.Right, year.Bottom), YearLine(Date), false, NLtmd, TTextAlign::Center, TTextAlign::Center);

    if (WeekNumbers())
        PaintWeekNumbers();

    const QDate today = CurrentDate();
    for (const AbmCell& cell : Cells.Items)
        PaintCell(cell, today);

    CanvasX.EndScene();
    FPictures.Prune();
}

// The week of a row is the ISO week of its Monday; a row from Sunday takes the Monday after it.
void TDateGrid::PaintWeekNumbers()
{
    const TRectF place = WeekColumnPlace();
    CanvasX.SetFill(XQColor);
    CanvasX.SetFont(SongFamily, 13, true);
    CanvasX.FillText(Area(place.Left, iTop, place.Right, iTop + iCellHeight), QStringLiteral("周"), false, XQtmd,
                     TTextAlign::Center, TTextAlign::Center);
    CanvasX.SetFont(SongFamily, WeekNumberSize, false);
    float lastTop = -1;
    for (const AbmCell& cell : Cells.Items) {
        if (cell.Rect.Top == lastTop)
            continue;
        lastTop = cell.Rect.Top;
        const QDate day = DateOf(cell.Date);
        const QDate monday = day.addDays(-ColumnOf(day) + (FirstDay() == 1 ? 0 : 1));
        CanvasX.FillText(Area(place.Left, cell.Rect.Top, place.Right, cell.Rect.Bottom), QString::number(monday.weekNumber()),
                         false, XQtmd, TTextAlign::Center, TTextAlign::Center);
    }
}

void TDateGrid::DrawCell(const AbmCell& Cell) { PaintCell(Cell, CurrentDate()); }

// Layers from bottom to top: ring, weather picture, today disc, day number, lunar text, memo star,
// holiday badge; each mark in a place of its own (CellPlaces).
void TDateGrid::PaintCell(const AbmCell& Cell, const QDate& today)
{
    const TCellPlaces places = CellPlaces(Cell.Rect);

    if (Cell.Select)
        CanvasX.DrawEllipse(places.Ring, 1);

    if (IsPictureName(Cell.Weather)) {
        const QImage icon = FPictures.Load(WeatherIconPath(Cell.Weather));
        if (!icon.isNull())
            CanvasX.DrawBitmap(icon, WholePicture(icon), places.Weather, 1, false);
    }

    if (DateOf(Cell.Date) == today) {
        CanvasX.SetFill(TodayDiscColor);
        CanvasX.FillEllipse(places.Whole, 0.2f);
    }

    // A user festival shows only as a blue day number; its name is not painted.
    CanvasX.SetFill(Cell.Caption.isEmpty() ? GLColor : FestivalDayColor);
    CanvasX.SetFont(SongFamily, 16, true);
    CanvasX.FillText(places.Number, QString::number(Cell.ID), true, 0.8f, TTextAlign::Center, TTextAlign::Center);

    CanvasX.SetFill(NLColor);
    CanvasX.SetFont(SongFamily, 10, true);
    CanvasX.FillText(places.Lunar, LunarCellText(Cell.Date), true, NLtmd, TTextAlign::Center, TTextAlign::Center);

    if (!Cell.Hint.isEmpty()) {
        CanvasX.SetFill(MemoStarColor);
        CanvasX.SetFont(SongFamily, StarSize, true);
        CanvasX.FillText(places.Star, QStringLiteral("★"), true, 1, TTextAlign::Center, TTextAlign::Center);
    }

    const THolidayMark mark = HolidayOf(Cell).Mark;
    if (mark != THolidayMark::None) {
        CanvasX.SetFill(mark == THolidayMark::OffDay ? OffDayBadgeColor : WorkdayBadgeColor);
        CanvasX.FillEllipse(places.Badge, 1);
        CanvasX.SetFill(BadgeTextColor);
        CanvasX.SetFont(SongFamily, BadgeTextSize, true);
        CanvasX.FillText(places.Badge, mark == THolidayMark::OffDay ? QStringLiteral("休") : QStringLiteral("班"), false,
                         1, TTextAlign::Center, TTextAlign::Center);
    }
}

} // namespace almanova
