/*
 * Checks the cells TDateGrid builds for a month: where they land, which one is selected and what
 * captions and hints they carry. A test fixes the current moment with TScopedClock, hands
 * festivals or memos to the fixture, calls Init or Show, and reads the cells back by day. The
 * clock has to be in place before Init, because it decides both the selected cell and the year in
 * which Gregorian festivals match. Cell(day) counts from 1, while SelectIndex, SetWeather and
 * SetHint use the position in the list, one less than the day.
 */
#include "calendar/CalendarText.h"
#include "core/Clock.h"
#include "tests/monthview/GridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace almanova::test {
namespace {

// Column (0 = Sunday) and week row (1 to 6) of a cell, read back from its rectangle on the
// 280 x 250 surface: columns start at x 18 and are 34 wide, rows start at y 36 and are 35 high.
struct Place {
    int Column;
    int Row;
    bool operator==(const Place&) const = default;
};

// GoogleTest picks this up to print a mismatched Place in words.
std::ostream& operator<<(std::ostream& out, const Place& place)
{
    return out << "column " << place.Column << " row " << place.Row;
}

// The cast comes before the division, so both quotients are whole numbers: Left 222 gives 204 / 34
// = column 6. Taking 1 from Top instead of 36 makes the first week row 1, since 35 / 35 = 1.
Place PlaceOf(const AbmCell& cell)
{
    return Place{static_cast<int>(cell.Rect.Left - 18) / 34, static_cast<int>(cell.Rect.Top - 1) / 35};
}

class DateGrid : public TGridFixture {};

// The numbers are written out here because PlaceOf takes them for granted. On the 280 x 250
// surface a column is (280 - 40) div 7 = 34 wide and a row (250 - 2) div 7 = 35 high; the weekday
// header takes the first of the seven rows.
TEST_F(DateGrid, GeometryComesFromTheSurfaceSize)
{
    TScopedClock clock(QDateTime(QDate(2019, 9, 10), QTime(9, 0)));
    Grid.Init(Day(2019, 9, 1));  // the 1st is a Sunday
    const AbmCell first = Cell(1);
    EXPECT_EQ(first.Rect.Left, 18);
    EXPECT_EQ(first.Rect.Top, 36);
    EXPECT_EQ(first.Rect.Right, 52);
    EXPECT_EQ(first.Rect.Bottom, 71);
    const AbmCell saturday = Cell(7);
    EXPECT_EQ(saturday.Rect.Left, 18 + 34 * 6);
    EXPECT_EQ(saturday.Rect.Right, 52 + 34 * 6);

    // Another surface size gives another geometry, fixed at creation.
    TRecordingCanvas wide(420, 320);
    TDateGrid grid(wide);
    grid.Init(Day(2019, 9, 1));
    const AbmCell wideFirst = grid.Cells.Items.GetItem(0);
    EXPECT_EQ(wideFirst.Rect.Left, 18);          // 20 - 2
    EXPECT_EQ(wideFirst.Rect.Right, 18 + 54);    // (420 - 40) div 7 = 54
    EXPECT_EQ(wideFirst.Rect.Top, 1 + 45);       // (320 - 2) div 7 = 45
    EXPECT_EQ(wideFirst.Rect.Bottom, 1 + 2 * 45);
}

struct LayoutCase {
    std::string Name;
    int Year;
    int Month;
    int Days;
    std::vector<std::pair<int, Place>> Places;  // day, where it sits
    // Week row of the last day. March 2019 starts in column 5, so the 31st has offset 5 + 30 = 35,
    // which is column 0 of row 6.
    int LastRow;
};
// Found by GoogleTest through the argument's namespace; a failing case then shows its name instead
// of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.Name; }

class MonthLayout : public TGridFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Places pins a few positions by hand; the loop over the days then checks every cell against
// QDate, so a wrong weekday rule can't hide between the listed days.
TEST_P(MonthLayout, DaysFallInTheirWeekdayColumnAndWeekRow)
{
    const LayoutCase& c = GetParam();
    TScopedClock clock(QDateTime(QDate(2030, 1, 1), QTime(9, 0)));
    Grid.Init(Day(c.Year, c.Month, 1));
    // Has to stop the test on failure: the loops below read one cell for each expected day and
    // would run past a shorter list.
    ASSERT_EQ(Grid.Cells.Count(), c.Days);
    EXPECT_EQ(Grid.Date, Day(c.Year, c.Month, 1));
    for (const auto& [day, place] : c.Places)
        EXPECT_EQ(PlaceOf(Cell(day)), place) << "day " << day;

    int lastRow = 0;
    for (int d = 1; d <= c.Days; ++d) {
        const AbmCell cell = Cell(d);
        const QDate date(c.Year, c.Month, d);
        EXPECT_EQ(cell.ID, d);
        EXPECT_EQ(cell.Date, EncodeDate(date));
        // QDate counts Monday 1 to Sunday 7; the remainder turns Sunday into column 0 and leaves
        // the other days as they are.
        EXPECT_EQ(PlaceOf(cell).Column, date.dayOfWeek() % 7) << "day " << d;
        EXPECT_EQ(cell.Rect.Width(), 34);
        EXPECT_EQ(cell.Rect.Height(), 35);
        EXPECT_EQ(cell.Name, LunarMonthNum(cell.Date) + u'-' + LunarDayNum(cell.Date));
        EXPECT_TRUE(cell.Caption.isEmpty() && cell.Hint.isEmpty() && cell.Weather.isEmpty());
        EXPECT_EQ(cell.Stat, 0);
        lastRow = std::max(lastRow, PlaceOf(cell).Row);
    }
    EXPECT_EQ(lastRow, c.LastRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonthLayout,
    ::testing::Values(LayoutCase{"FirstOnSunday", 2019, 9, 30, {{1, {0, 1}}, {7, {6, 1}}, {8, {0, 2}}}, 5},
                      LayoutCase{"LongMonthFromFridayFillsSixRows", 2019, 3, 31, {{1, {5, 1}}, {31, {0, 6}}}, 6},
                      LayoutCase{"LongMonthFromSaturday", 2020, 8, 31, {{1, {6, 1}}, {30, {0, 6}}, {31, {1, 6}}}, 6},
                      LayoutCase{"CommonFebruaryFromSundayFillsFourRows", 2015, 2, 28, {{1, {0, 1}}, {28, {6, 4}}}, 4},
                      LayoutCase{"LeapFebruary", 2020, 2, 29, {{1, {6, 1}}, {29, {6, 5}}}, 5},
                      LayoutCase{"BeforeTheLunarTables", 1850, 3, 31, {{1, {5, 1}}}, 6},
                      LayoutCase{"AfterTheLunarTables", 2102, 1, 31, {{1, {0, 1}}}, 5}),
    [](const auto& info) { return info.param.Name; });

// The second Init shows that the zero key belongs to the dates of 1850 and doesn't stick to the
// grid: a month inside the tables gets real keys again.
TEST_F(DateGrid, OutsideTheLunarTablesTheLunarKeyIsZero)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 1), QTime(9, 0)));
    Grid.Init(Day(1850, 3, 1));
    EXPECT_EQ(Cell(1).Name, QStringLiteral("00-00"));
    Grid.Init(Day(2019, 9, 13));
    EXPECT_EQ(Cell(13).Name, QStringLiteral("08-15"));
}

// One minute before midnight still counts as the 15th, at position 14. A month without today has
// no selection, which is -1 and not the position kept from the month before.
TEST_F(DateGrid, TodayIsTheOnlySelectedCell)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(23, 59)));
    Grid.Init(Day(2019, 5, 1));
    EXPECT_EQ(Grid.Cells.SelectIndex, 14);
    for (int d = 1; d <= 31; ++d)
        EXPECT_EQ(Cell(d).Select, d == 15) << "day " << d;

    Grid.Init(Day(2019, 6, 1));
    EXPECT_EQ(Grid.Cells.SelectIndex, -1);
    for (const AbmCell& cell : Grid.Cells.Items)
        EXPECT_FALSE(cell.Select);
}

// The fraction of a TDateTime is the time of day, so + 0.75 is 18:00 and + 0.999 is still the
// 31st. Init has to cut both the time and the day down to the 1st, or the cells would shift.
TEST_F(DateGrid, AnyMomentOfTheMonthBuildsTheSameCells)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(9, 0)));
    Grid.Init(Day(2019, 5, 1));
    const std::vector<AbmCell> first = Grid.Cells.Items.ToArray();
    for (const TDateTime moment : {Day(2019, 5, 1) + 0.75, Day(2019, 5, 17), Day(2019, 5, 31) + 0.999}) {
        Grid.Init(moment);
        EXPECT_EQ(Grid.Date, Day(2019, 5, 1));
        ASSERT_EQ(Grid.Cells.Count(), 31);
        for (int i = 0; i < 31; ++i) {
            const AbmCell& a = first[static_cast<size_t>(i)];
            const AbmCell b = Grid.Cells.Items.GetItem(i);
            EXPECT_TRUE(a.ID == b.ID && a.Date == b.Date && a.Name == b.Name && a.Select == b.Select
                        && a.Rect.Left == b.Rect.Left && a.Rect.Top == b.Rect.Top)
                << "day " << i + 1;
        }
    }
}

TEST_F(DateGrid, InitForgetsTheMarksOfBefore)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(9, 0)));
    Grid.Init(Day(2019, 5, 1));
    Grid.Cells.SetWeather(14, QStringLiteral("晴"));
    Grid.Cells.SetHint(3, QStringLiteral("1"));
    // Selects day 4 by a point one unit inside its corner, so the selection has really left today
    // before the second Init brings it back to position 14.
    Grid.Cells.SelectCell(Cell(4).Rect.Left + 1, Cell(4).Rect.Top + 1);
    Grid.Init(Day(2019, 5, 1));
    EXPECT_EQ(Grid.Cells.SelectIndex, 14);
    EXPECT_TRUE(Cell(15).Weather.isEmpty());
    EXPECT_TRUE(Cell(4).Hint.isEmpty());
    EXPECT_FALSE(Cell(4).Select);
}

// Neither value can be turned into a day. Init has to leave the month already shown in place
// rather than empty it or fail halfway.
TEST_F(DateGrid, NoDateChangesNothing)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(9, 0)));
    Grid.Init(Day(2019, 5, 1));
    Grid.Init(std::numeric_limits<double>::quiet_NaN());
    Grid.Init(std::numeric_limits<double>::infinity());
    EXPECT_EQ(Grid.Date, Day(2019, 5, 1));
    EXPECT_EQ(Grid.Cells.Count(), 31);
}

// Also covers trimming: the name is stored with spaces around it, and the caption comes without
// them. The clock stays in 2019 for both months, so a lunar match doesn't depend on the current
// year.
TEST_F(DateGrid, LunarFestivalsMatchInEveryYear)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(9, 0)));
    AddFestival(QStringLiteral("  赏月 "), 1, QStringLiteral("08-15"));
    Grid.Init(Day(2019, 9, 1));
    EXPECT_EQ(Cell(13).Caption, QStringLiteral("赏月"));  // 2019-09-13 is lunar 08-15
    for (int d = 1; d <= 30; ++d)
        EXPECT_EQ(Cell(d).Caption.isEmpty(), d != 13) << "day " << d;

    Grid.Init(Day(2020, 10, 1));  // another year: lunar 08-15 is 2020-10-01
    EXPECT_EQ(Cell(1).Caption, QStringLiteral("赏月"));
}

// The month and day are completed with the clock's year, here 2019-05-01. The same row therefore
// leaves May 2020 without a caption, unlike a lunar row.
TEST_F(DateGrid, GregorianFestivalsMatchInTodaysYearOnly)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(9, 0)));
    AddFestival(QStringLiteral("节日"), 0, QStringLiteral("05-01"));
    Grid.Init(Day(2019, 5, 1));
    EXPECT_EQ(Cell(1).Caption, QStringLiteral("节日"));
    Grid.Init(Day(2020, 5, 1));
    for (const AbmCell& cell : Grid.Cells.Items)
        EXPECT_TRUE(cell.Caption.isEmpty()) << cell.ID;
}

// "02-29" is no date in a common year; the rows after it still count.
TEST_F(DateGrid, LeapDayFestivalInACommonYearCaptionsNothing)
{
    AddFestival(QStringLiteral("闰日"), 0, QStringLiteral("02-29"));
    AddFestival(QStringLiteral("三月一"), 0, QStringLiteral("03-01"));
    AddFestival(QStringLiteral("二月末"), 0, QStringLiteral("02-28"));
    {
        // The inner block ends this clock before the 2020 one below starts. The festivals stay in
        // the grid, so the same three rows are matched first in a common year and then in a leap
        // year.
        TScopedClock clock(QDateTime(QDate(2019, 2, 10), QTime(9, 0)));
        Grid.Init(Day(2019, 2, 1));
        EXPECT_EQ(Cell(28).Caption, QStringLiteral("二月末"));
        for (int d = 1; d < 28; ++d)
            EXPECT_TRUE(Cell(d).Caption.isEmpty()) << "day " << d;
        Grid.Init(Day(2019, 3, 1));
        EXPECT_EQ(Cell(1).Caption, QStringLiteral("三月一"));
    }
    TScopedClock leap(QDateTime(QDate(2020, 2, 10), QTime(9, 0)));
    Grid.Init(Day(2020, 2, 1));
    EXPECT_EQ(Cell(29).Caption, QStringLiteral("闰日"));
}

// On a day matched twice the later row wins (the database hands them in F_Date order).
TEST_F(DateGrid, LaterFestivalRowReplacesTheCaption)
{
    // 2019-10-01 is lunar 09-03, so both rows hit the same cell.
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(9, 0)));
    AddFestival(QStringLiteral("农历"), 1, QStringLiteral("09-03"));
    AddFestival(QStringLiteral("公历"), 0, QStringLiteral("10-01"));
    Grid.Init(Day(2019, 10, 1));
    EXPECT_EQ(Cell(1).Caption, QStringLiteral("公历"));
    std::reverse(Festivals.begin(), Festivals.end());
    // No Init follows: SetFestivals has to redo the captions of the month on show by itself.
    Grid.SetFestivals(Festivals);
    EXPECT_EQ(Cell(1).Caption, QStringLiteral("农历"));
}

// The usable row comes last on purpose; a bad row that ended the matching would leave day 20
// without its caption.
TEST_F(DateGrid, FestivalRowsThatMatchNothingAreIgnored)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(9, 0)));
    AddFestival(QStringLiteral("坏"), 0, QStringLiteral("13-40"));
    AddFestival(QStringLiteral("空"), 0, QString());
    AddFestival(QStringLiteral("坏农历"), 1, QStringLiteral("xx"));
    AddFestival(QStringLiteral("好"), 0, QStringLiteral("05-20"));
    Grid.Init(Day(2019, 5, 1));
    for (const AbmCell& cell : Grid.Cells.Items)
        EXPECT_EQ(cell.Caption, cell.ID == 20 ? QStringLiteral("好") : QString()) << cell.ID;
}

// The hint holds the memo's row id as text. A trailing space in the day is accepted, an unreadable
// day is skipped, and row 44 shows that the month counts as well as the day number: it marks the
// 7th in June, not in May.
TEST_F(DateGrid, MemoRowsMarkTheirDayWithTheRowId)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(9, 0)));
    AddMemo(42, QStringLiteral("2019-05-07"));
    AddMemo(43, QStringLiteral("2019-05-31 "));
    AddMemo(44, QStringLiteral("2019-06-07"));
    AddMemo(45, QStringLiteral("2019-05-xx"));
    Show(Day(2019, 5, 1));
    for (const AbmCell& cell : Grid.Cells.Items) {
        const QString expected = cell.ID == 7 ? QStringLiteral("42") : cell.ID == 31 ? QStringLiteral("43") : QString();
        EXPECT_EQ(cell.Hint, expected) << cell.ID;
    }
    Show(Day(2019, 6, 1));
    EXPECT_EQ(Cell(7).Hint, QStringLiteral("44"));
}


} // namespace
} // namespace almanova::test
