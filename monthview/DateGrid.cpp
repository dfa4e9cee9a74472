/*
 * Builds one month of day cells, places them on a drawing surface and attaches festival names and
 * memo marks to them. The surface size gives the cell size, and each cell's rectangle follows from
 * its date, so a change of week column or first weekday only moves the cells. Init fills the list
 * and then lays out the cells and puts in the festivals. The festival names lie in a second list
 * that shares the cells' indexes, so both must be rebuilt together. Memo marks go in after Init,
 * which starts from blank cells.
 */
#include "monthview/DateGrid.h"

#include "calendar/CalendarText.h"
#include "calendar/UserFestival.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/Text.h"
#include "monthview/Canvas.h"
#include "monthview/DayText.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace almanova {
namespace {
// A surface size in whole units; a size that is no number counts as 0.
constexpr qint32 Margin = 20; // left and right of the grid

// The clamp comes before the cast because converting a float outside the integer's range is
// undefined. Negative sizes become 0, as do NaN and the infinities.
qint32 WholeUnits(float size) { return std::isfinite(size) ? static_cast<qint32>(std::clamp(size, 0.0f, 1e6f)) : 0; }

// The indexes of the cells that match, in list order.
template <typename Match>
QList<qint32> CellsWhere(const TAbmCellList& cells, Match match)
{
    // The indexes are gathered first, so callers change cells only after the walk over the list
    // has ended.
    QList<qint32> found;
    qint32 i = 0;
    for (const AbmCell& cell : cells.Items) {
        if (match(cell))
            found << i;
        ++i;
    }
    return found;
}
} // namespace

TDateGrid::TDateGrid(TCanvas& C)
    : CanvasX(C)
{
    Measure();
}

void TDateGrid::Measure()
{
    // With the week column on, a surface 342 wide gives 342 - 40 - 22 = 280, or 40 for each of 7
    // columns, the same as 320 wide without it. Division drops any remainder, which stays free at
    // the right.
    iLeft = Margin + FWeekColumn;
    iWidth = WholeUnits(CanvasX.Width()) - 2 * Margin - FWeekColumn;
    iHeight = WholeUnits(CanvasX.Height()) - 2 * iTop;
    iCellWidth = iWidth / iCols;
    iCellHeight = iHeight / iRows;
}

void TDateGrid::SetWeekNumbers(bool on)
{
    // The column width must be set before Measure reads it, and the cells can move only once the
    // new geometry is known.
    FWeekColumn = on ? WeekColumnWidth : 0;
    Measure();
    LayOutCells();
}

TRectF TDateGrid::WeekColumnPlace() const
{
    const TRectF days = DaysArea();
    return TRectF{days.Left - FWeekColumn, days.Top, days.Left, days.Bottom};
}

// Day cells sit 2 units left of the header columns.
TRectF TDateGrid::CellRect(int column, int row) const
{
    return TRectF{static_cast<float>(iLeft + iCellWidth * column - 2), static_cast<float>(iTop + iCellHeight * row),
                  static_cast<float>(iLeft + iCellWidth * (column + 1) - 2),
                  static_cast<float>(iTop + iCellHeight * (row + 1))};
}

TRectF TDateGrid::DaysArea() const
{
    // Row 0 is the weekday header, so the days begin at row 1.
    const TRectF first = CellRect(0, 1);
    const TRectF last = CellRect(iCols - 1, iRows - 1);
    return TRectF{first.Left, first.Top, last.Right, last.Bottom};
}

// Four weeks and a day make 29 days, so a month of at most 31 has no more than two in the last row.
TRectF TDateGrid::YearLinePlace() const
{
    const TRectF from = CellRect(2, iRows - 1);
    const TRectF to = CellRect(iCols - 2, iRows - 1);
    return TRectF{from.Left, from.Top, to.Right, to.Bottom};
}

TRectF TDateGrid::NotesPlace() const { return CellRect(iCols - 1, iRows - 1); }

// Sunday is 0 in QDate's dayOfWeek() % 7.
int TDateGrid::ColumnOf(const QDate& date) const { return (date.dayOfWeek() % 7 - FFirstDay + 7) % 7; }

void TDateGrid::LayOutCells()
{
    // This relies on the cells being in day order. With Sunday first and the 1st on a Saturday,
    // row 1 holds one day, the 2nd opens row 2 and the 30th and 31st land in row 6, the last.
    int row = 1;
    for (qint32 i = 0; i < Cells.Count(); ++i) {
        AbmCell cell = Cells.Items.GetItem(i);
        // With Monday first, a Sunday gives (0 - 1 + 7) % 7 = 6; adding 7 keeps the result from
        // going negative.
        const int column = ColumnOf(DateOf(cell.Date));
        cell.Rect = CellRect(column, row);
        Cells.Items.SetItem(i, cell);
        if (column == 6)
            ++row;
    }
}

void TDateGrid::SetFirstDay(int firstDay)
{
    FFirstDay = firstDay == 1 ? 1 : 0;
    LayOutCells();
}

THolidayInfo TDateGrid::HolidayOf(const AbmCell& cell) const
{
    if (!Holidays || !ShowHolidays)
        return {};
    return Holidays->Lookup(DateOf(cell.Date));
}

void TDateGrid::Init(TDateTime CurDate)
{
    const QDate any = DateOf(CurDate);
    if (!any.isValid())
        return;
    const QDate first(any.year(), any.month(), 1);
    Date = EncodeDate(first);
    const int days = MonthDays(Date);
    const QDate today = CurrentDate();

    Cells.Clear();
    // Clear leaves the index alone, so it is reset here for months without today.
    Cells.SelectIndex = -1;
    for (int d = 1; d <= days; ++d) {
        const QDate day = first.addDays(d - 1);
        AbmCell cell;
        cell.ID = d;
        cell.Date = EncodeDate(day);
        cell.Name = LunarKey(cell.Date);
        cell.Select = day == today;
        if (cell.Select)
            Cells.SelectIndex = d - 1;
        Cells.Append(cell);
    }
    LayOutCells();
    // Runs after the cells exist, since it sizes the name lists by their count and matches on
    // their dates and lunar keys.
    PutFestivals();
}

QString TDateGrid::DayTooltipAt(float X, float Y) const
{
    const qint32 i = Cells.GetIndex(X, Y);
    if (i < 0 || i >= Cells.Count())
        return {};
    const AbmCell cell = Cells.Items.GetItem(i);
    return DayDescription(cell, FUserFestivals.value(i), HolidayText(HolidayOf(cell)));
}

QString TDateGrid::DaySpokenNameOf(qint32 i) const
{
    if (i < 0 || i >= Cells.Count())
        return {};
    const AbmCell cell = Cells.Items.GetItem(i);
    return DaySpokenName(cell, FUserFestivals.value(i), HolidayOf(cell));
}

void TDateGrid::SetFestivals(const QList<TFestivalRow>& festivals)
{
    FFestivals = festivals;
    PutFestivals();
}

// Gregorian festivals ("0", month and day) count in today's year only, lunar ones (any other type,
// lunar month and day) in every year; a later row overrides an earlier one on the same cell.
void TDateGrid::PutFestivals()
{
    const int year = CurrentDate().year();
    FUserFestivals = QList<QStringList>(Cells.Count());
    // Old captions go first, so a festival dropped from the rows leaves no trace.
    for (qint32 i = 0; i < Cells.Count(); ++i)
        Cells.SetCaption(i, QString());
    for (const TFestivalRow& festival : FFestivals) {
        const TFestivalRule rule = FestivalRule(Trim(festival.Type), Trim(festival.MonthDay), year);
        const QList<qint32> matches
            = CellsWhere(Cells, [&rule](const AbmCell& cell) { return FallsOn(rule, cell.Date, cell.Name); });
        if (matches.isEmpty())
            continue;
        const QString name = Trim(festival.Name);
        for (const qint32 i : matches) {
            // With rows A and B on one day, the caption ends as B while the list keeps both.
            Cells.SetCaption(i, name);
            FUserFestivals[i] << name;
        }
    }
}

void TDateGrid::PutMemoMarks(const QList<TMemoMark>& memos)
{
    for (const TMemoMark& memo : memos) {
        const auto day = StrToDateTime(Trim(memo.Day));
        if (!day)
            continue;
        const QString id = Trim(memo.Id);
        // The match is exact, so a memo value with a time of day marks nothing. Marks are only
        // added or overwritten here; Init removes them.
        for (const qint32 i : CellsWhere(Cells, [&day](const AbmCell& cell) { return cell.Date == *day; }))
            Cells.SetHint(i, id);
    }
}

} // namespace almanova
