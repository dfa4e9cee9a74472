#include "calendar/CalendarText.h"
#include "core/Clock.h"
#include "monthview/QtCanvas.h"
#include "monthview/SongFont.h"
#include "tests/monthview/GridFixture.h"
#include "tests/support/BadgePixels.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace almanova::test {
namespace {

// Column (0 to 6) and week row (1 to 6) of a cell on the 280 x 250 surface.
std::pair<int, int> PlaceOf(const AbmCell& cell)
{
    return {static_cast<int>(cell.Rect.Left - 18) / 34, static_cast<int>(cell.Rect.Top - 1) / 35};
}

QPointF Centre(const AbmCell& cell)
{
    return {(cell.Rect.Left + cell.Rect.Right) / 2, (cell.Rect.Top + cell.Rect.Bottom) / 2};
}

class WeekStart : public TGridFixture {
protected:
    // The weekday header as painted, left to right.
    QStringList Header()
    {
        Canvas.Calls.clear();
        Grid.DrawGrid();
        QStringList names;
        for (const QString& call : Canvas.Calls) {
            if (call.startsWith(QStringLiteral("FillText")) && call.contains(QStringLiteral("\"周")))
                names << call.section(u'"', 1, 1);
        }
        return names;
    }

    TScopedClock Clock{QDateTime(QDate(2026, 10, 14), QTime(9, 0))};
};

struct TWeekCase {
    int Year;
    int Month;
    int FirstDay;
    std::pair<int, int> DayOne;  // column and row of the 1st
    std::pair<int, int> LastDay;
};

// With Monday first, Sunday closes the week: the columns move by one and a Sunday ends its row.
TEST_F(WeekStart, ColumnsAndRowsFollowTheFirstDay)
{
    const TWeekCase cases[] = {
        {2026, 10, 0, {4, 1}, {6, 5}},  // 1 October 2026 is a Thursday, the 31st a Saturday
        {2026, 10, 1, {3, 1}, {5, 5}},
        {2026, 3, 0, {0, 1}, {2, 5}},   // 1 March 2026 is a Sunday
        {2026, 3, 1, {6, 1}, {1, 6}},   // ... the last column with Monday first: six week rows
        {2026, 6, 1, {0, 1}, {1, 5}},   // 1 June 2026 is a Monday
    };
    for (const TWeekCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Year << '-' << c.Month << " first day " << c.FirstDay);
        Grid.SetFirstDay(c.FirstDay);
        Grid.Init(Day(c.Year, c.Month, 1));
        EXPECT_EQ(PlaceOf(Cell(1)), c.DayOne);
        EXPECT_EQ(PlaceOf(Cell(Grid.Cells.Count())), c.LastDay);
        for (qint32 i = 0; i < Grid.Cells.Count(); ++i) {
            const AbmCell cell = Grid.Cells.Items.GetItem(i);
            const int weekday = DateOf(cell.Date).dayOfWeek() % 7;  // Sunday 0
            EXPECT_EQ(PlaceOf(cell).first, (weekday - c.FirstDay + 7) % 7) << "day " << i + 1;
            // Hit-testing finds every day where it is drawn.
            EXPECT_EQ(Grid.Cells.GetIndex(Centre(cell).x(), Centre(cell).y()), i) << "day " << i + 1;
        }
    }
}

TEST_F(WeekStart, TheHeaderStartsWithTheFirstDay)
{
    Grid.Init(Day(2026, 10, 1));
    EXPECT_EQ(Header(), (QStringList{"周日", "周一", "周二", "周三", "周四", "周五", "周六"}));
    Grid.SetFirstDay(1);
    EXPECT_EQ(Header(), (QStringList{"周一", "周二", "周三", "周四", "周五", "周六", "周日"}));
    // Anything but 1 is Sunday first.
    Grid.SetFirstDay(7);
    EXPECT_EQ(Grid.FirstDay(), 0);
    EXPECT_EQ(Header().first(), QStringLiteral("周日"));
}

// Switching while a month is shown moves its cells and keeps the selected day and its marks.
TEST_F(WeekStart, SwitchingMovesTheShownMonthAndKeepsTheSelection)
{
    Grid.Init(Day(2026, 10, 1));
    const QPointF tenth = Centre(Cell(10));
    ASSERT_EQ(Grid.Cells.SelectCell(tenth.x(), tenth.y()), 9);
    Grid.Cells.SetHint(9, QStringLiteral("1"));
    Grid.SetFirstDay(1);
    EXPECT_EQ(Grid.Cells.SelectIndex, 9);
    EXPECT_TRUE(Cell(10).Select);
    EXPECT_EQ(Cell(10).Hint, QStringLiteral("1"));
    EXPECT_EQ(PlaceOf(Cell(10)), std::make_pair(5, 2));  // Saturday, second week
    const QPointF monday = Centre(Cell(12));
    EXPECT_EQ(PlaceOf(Cell(12)), std::make_pair(0, 3));
    EXPECT_EQ(Grid.Cells.SelectCell(monday.x(), monday.y()), 11);
}

// The day's description names the holiday; with the marks off it does not.
TEST_F(WeekStart, TheDayDescriptionNamesTheHoliday)
{
    const THolidayStore store(Dir.Path());
    Grid.Holidays = &store;
    Grid.Init(Day(2026, 10, 1));
    const auto tooltip = [this](int day) { return Grid.DayTooltipAt(Centre(Cell(day)).x(), Centre(Cell(day)).y()); };
    EXPECT_TRUE(tooltip(1).split(u'\n').contains(QStringLiteral("国庆节 放假"))) << tooltip(1).toStdString();
    EXPECT_TRUE(tooltip(10).split(u'\n').contains(QStringLiteral("国庆节 调休上班"))) << tooltip(10).toStdString();
    EXPECT_FALSE(tooltip(9).contains(QStringLiteral("国庆节"))) << tooltip(9).toStdString();
    Grid.ShowHolidays = false;
    EXPECT_FALSE(tooltip(1).contains(QStringLiteral("放假")));
    EXPECT_FALSE(tooltip(10).contains(QStringLiteral("调休上班")));
}

// 280 x 250 units at a device pixel ratio.
QImage WhiteSurface(qreal ratio)
{
    QImage image(QSize(280, 250) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

bool IsBadgeGrey(QColor c)
{
    return c.red() > 80 && c.red() < 130 && qAbs(c.red() - c.green()) < 8 && qAbs(c.green() - c.blue()) < 8;
}
bool IsWhite(QColor c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; }

// October 2026 painted with the built-in holidays, at a device pixel ratio, on white or on a dark
// picture: 1 to 7 are days off, the 10th a working Saturday.
class Badges : public TGridFixture, public testing::WithParamInterface<std::tuple<qreal, bool>> {
protected:
    void SetUp() override
    {
        TGridFixture::SetUp();
        ASSERT_FALSE(InstallSongFont().isEmpty()) << "no Chinese serif font installed";
        if (std::get<1>(GetParam())) {
            QImage back(56, 50, QImage::Format_RGB32);
            back.fill(QColor(20, 30, 60));
            ASSERT_TRUE(back.save(Dir.File(QStringLiteral("back.png"))));
            Painted.BackFile = Dir.File(QStringLiteral("back.png"));
        }
        Painted.GLColor = 0xFF000000;
        Painted.NLColor = 0xFF008000;
        Painted.NLtmd = 1;
        Painted.Holidays = &Store;
    }

    void Paint()
    {
        Painted.Init(Day(2026, 10, 1));
        Painted.DrawGrid();
    }

    // Pixels of the cell's top-left corner, where the badge sits, that pass the test.
    int Corner(int day, bool (*test)(QColor)) const
    {
        return BadgeCornerPixels(Image, Painted.Cells.Items.GetItem(day - 1).Rect, std::get<0>(GetParam()), test);
    }
    // A badge covers far more than this; the day number's anti-aliased edge may reach a few pixels.
    int Enough() const { return qRound(15 * std::get<0>(GetParam()) * std::get<0>(GetParam())); }
    int Stray() const { return Enough() / 4; }

    TScopedClock Clock{QDateTime(QDate(2020, 1, 1), QTime(10, 0))};  // no today disc, no ring
    THolidayStore Store{Dir.Path()};
    QImage Image = WhiteSurface(std::get<0>(GetParam()));
    TQtCanvas ImageCanvas{Image};
    TDateGrid Painted{ImageCanvas};
};

TEST_P(Badges, DaysOffAreRedAndTheWorkingSaturdayGreyWithWhiteSigns)
{
    Paint();
    for (int day = 1; day <= 7; ++day) {
        EXPECT_GT(Corner(day, IsBadgeRed), Enough()) << "day " << day;
        EXPECT_GT(Corner(day, IsWhite), 4) << "day " << day << ": no white sign on the badge";
        EXPECT_LT(Corner(day, IsBadgeGrey), Stray()) << "day " << day;
    }
    EXPECT_GT(Corner(10, IsBadgeGrey), Enough());
    EXPECT_GT(Corner(10, IsWhite), 4);
    EXPECT_LT(Corner(10, IsBadgeRed), Stray());
    for (const int day : {8, 9, 11, 31}) {
        EXPECT_LT(Corner(day, IsBadgeRed), Stray()) << "day " << day;
        EXPECT_LT(Corner(day, IsBadgeGrey), Stray()) << "day " << day;
    }
}

TEST_P(Badges, NoneWhileTheMarksAreOff)
{
    Painted.ShowHolidays = false;
    Paint();
    for (const int day : {1, 4, 7, 10}) {
        EXPECT_LT(Corner(day, IsBadgeRed), Stray()) << "day " << day;
        EXPECT_LT(Corner(day, IsBadgeGrey), Stray()) << "day " << day;
    }
}

// Over a weather picture the badge stays whole.
TEST_P(Badges, LieOverTheWeatherPicture)
{
    ASSERT_TRUE(QDir(Dir.Path()).mkpath(QStringLiteral("pic")));
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(QColor(0, 160, 255));
    ASSERT_TRUE(icon.save(Dir.File(QStringLiteral("pic/晴.png"))));
    Painted.Init(Day(2026, 10, 1));
    Painted.Cells.SetWeather(0, QStringLiteral("晴"));
    Painted.Cells.SetWeather(9, QStringLiteral("晴"));
    Painted.DrawGrid();
    EXPECT_GT(Corner(1, IsBadgeRed), Enough());
    EXPECT_GT(Corner(10, IsBadgeGrey), Enough());
}

INSTANTIATE_TEST_SUITE_P(RatiosAndBackgrounds, Badges,
                         testing::Combine(testing::Values(1.0, 2.0), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<qreal, bool>>& info) {
                             return std::string(std::get<0>(info.param) == 1.0 ? "Ratio1" : "Ratio2")
                                 + (std::get<1>(info.param) ? "OnAPicture" : "OnWhite");
                         });

} // namespace
} // namespace almanova::test
