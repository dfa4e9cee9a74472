#pragma once

#include "core/AlphaColor.h"
#include "core/CalendarRows.h"
#include "core/DateTime.h"
#include "holidays/HolidayStore.h"
#include "monthview/CellList.h"
#include "monthview/PictureCache.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace almanova {

class TCanvas;

// One month as a grid of 7 columns (Sunday or Monday first) and 7 rows (the weekday header, then six
// week rows) on a drawing surface: the day cells with their festival, memo and holiday marks, and
// their painting. The memos and user festivals are handed in by the owner, as the database holds them.
class TDateGrid {
public:
    // The geometry is taken from the surface's size now and kept. The surface is not owned and must
    // outlive the grid.
    explicit TDateGrid(TCanvas& C);
    TDateGrid(const TDateGrid&) = delete;
    TDateGrid& operator=(const TDateGrid&) = delete;

    // Rebuilds the cells for the month holding CurDate: today selected when it lies in that month, the
    // user festivals last set as captions, no memo marks (PutMemoMarks adds them). A value that is no
    // date changes nothing.
    void Init(TDateTime CurDate);
    // Keeps the user festivals and puts them into the cells of the month shown (and of every later
    // month): a cell no festival falls on any more loses its caption.
    void SetFestivals(const QList<TFestivalRow>& festivals);
    // Marks the memo days of the month shown; a memo of another day, or of no day, marks nothing.
    void PutMemoMarks(const QList<TMemoMark>& memos);

    // Paints the whole month on the surface.
    void DrawGrid();
    // Paints one cell; DrawGrid calls it inside its scene.
    void DrawCell(const AbmCell& Cell);

    // Places on the surface. The days of any month lie within DaysArea; the last week row holds at most
    // its first two days, so the rest of it is free: the year line stands there, and the window puts its
    // notes button in the row's last column.
    TRectF DaysArea() const;
    TRectF YearLinePlace() const;
    TRectF NotesPlace() const;

    // The plain-text description of the day under the point (see DayDescription), with every user
    // festival of that day; empty where no day cell is.
    QString DayTooltipAt(float X, float Y) const;
    // The spoken name of cell i (see DaySpokenName); empty for an index outside the list.
    QString DaySpokenNameOf(qint32 i) const;

    // The weekday of the first column: 0 Sunday (the default), 1 Monday; any other value counts as 0.
    // The cells of the month shown move to their new columns at once; the selection stays.
    void SetFirstDay(int firstDay);
    int FirstDay() const { return FFirstDay; }

    // The ISO week numbers in a column of their own left of the days, WeekColumnWidth wide: the days
    // keep their size, so the surface must be that much wider (the geometry is taken from its size
    // again now). The cells move to their new places.
    static constexpr int WeekColumnWidth = 22;
    void SetWeekNumbers(bool on);
    bool WeekNumbers() const { return FWeekColumn > 0; }
    // Where the week numbers stand; empty while they are off.
    TRectF WeekColumnPlace() const;

    // Whether the cell is a day off or a working weekend: from Holidays while ShowHolidays is on,
    // otherwise none.
    THolidayInfo HolidayOf(const AbmCell& cell) const;
    // Not owned; must outlive the grid. Null: no holiday marks.
    const THolidayStore* Holidays = nullptr;
    bool ShowHolidays = true;

    TAbmCellList Cells;

    qint32 iTop = 1;
    qint32 iLeft = 20;
    // Appearance, set by the owner: opacities 0 to 1 and ARGB colours of the lunar texts (NL), the
    // weekday header (XQ), the large month number (YF) and the day numbers (GL).
    float NLtmd = 0;
    float XQtmd = 0;
    float YFtmd = 0;
    TAlphaColor NLColor = 0;
    TAlphaColor GLColor = 0;
    TAlphaColor XQColor = 0;
    TAlphaColor YFColor = 0;
    // Full path of the background picture, empty for none.
    QString BackFile;
    // First day of the month shown, at midnight.
    TDateTime Date = 0;

private:
    TRectF CellRect(int column, int row) const;
    // Takes the geometry from the surface's size, with room for the week column when it is on.
    void Measure();
    void PaintWeekNumbers();
    int ColumnOf(const QDate& date) const;
    // Gives every cell its rectangle from its date: the week rows start at the first column.
    void LayOutCells();
    void PaintCell(const AbmCell& Cell, const QDate& today);
    void PutFestivals();

    // Every user festival name of each cell, in the order of the festival rows; Caption keeps the last.
    QList<QStringList> FUserFestivals;
    QList<TFestivalRow> FFestivals;
    TCanvas& CanvasX;
    qint32 iWidth = 0;
    qint32 iHeight = 0;
    qint32 iRows = 7;
    qint32 iCols = 7;
    qint32 iCellWidth = 0;
    qint32 iCellHeight = 0;
    TPictureCache FPictures;
    int FFirstDay = 0;
    qint32 FWeekColumn = 0;
};

} // namespace almanova
