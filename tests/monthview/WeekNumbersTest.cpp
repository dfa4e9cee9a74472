#include "core/Clock.h"
#include "monthview/DateGrid.h"
#include "tests/monthview/RecordingCanvas.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace almanova::test {
namespace {

// A grid on a surface one week column wider than the usual 280.
class WeekNumbersTest : public ::testing::Test {
protected:
    // The texts of the week column as painted: after its heading "周", up to the next font.
    QStringList WeekColumn()
    {
        Canvas.Calls.clear();
        Grid.DrawGrid();
        static const QRegularExpression text(QStringLiteral("^FillText \\S+ \"([^\"]*)\""));
        QStringList found;
        bool inColumn = false;
        for (const QString& call : Canvas.Calls) {
            const QString painted = text.match(call).captured(1);
            if (painted == QStringLiteral("周"))
                inColumn = true;
            else if (inColumn && call.startsWith(QStringLiteral("SetFont")) && !found.isEmpty())
                break;
            else if (inColumn && !painted.isEmpty())
                found << painted;
        }
        return found;
    }

    TScopedClock Clock{QDateTime(QDate(2026, 12, 20), QTime(9, 0))};
    TRecordingCanvas Canvas{280 + TDateGrid::WeekColumnWidth, 250};
    TDateGrid Grid{Canvas};
};

TEST_F(WeekNumbersTest, EachRowShowsTheIsoWeekOfItsMonday)
{
    const struct {
        QDate Month;
        int FirstDay;
        QStringList Weeks;
    } cases[] = {
        {QDate(2026, 12, 1), 0, {"49", "50", "51", "52", "53"}},
        // A row from Sunday takes the Monday after it: 31 January alone in its row is week 5.
        {QDate(2027, 1, 1), 0, {"53", "1", "2", "3", "4", "5"}},
        {QDate(2027, 1, 1), 1, {"53", "1", "2", "3", "4"}},
    };
    Grid.SetWeekNumbers(true);
    for (const auto& c : cases) {
        Grid.SetFirstDay(c.FirstDay);
        Grid.Init(EncodeDate(c.Month));
        EXPECT_EQ(WeekColumn(), c.Weeks) << c.Month.toString(Qt::ISODate).toStdString() << " from " << c.FirstDay;
    }
}

TEST_F(WeekNumbersTest, TheColumnStandsLeftOfDaysOfTheUsualSize)
{
    Grid.Init(EncodeDate(QDate(2026, 12, 1)));
    Grid.SetWeekNumbers(true);
    const TRectF day = Grid.Cells.Items.GetItem(5).Rect; // Sunday 6 December
    const TRectF weeks = Grid.WeekColumnPlace();
    EXPECT_EQ(day.Width(), 34);
    EXPECT_EQ(day.Left, weeks.Right);
    EXPECT_EQ(weeks.Width(), TDateGrid::WeekColumnWidth);
    EXPECT_EQ(weeks.Left, 18);

    Grid.SetWeekNumbers(false);
    EXPECT_TRUE(WeekColumn().isEmpty());
    EXPECT_EQ(Grid.WeekColumnPlace().Width(), 0);
    EXPECT_EQ(Grid.Cells.Items.GetItem(5).Rect.Left, 18);
}

} // namespace
} // namespace almanova::test
