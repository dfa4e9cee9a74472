/*
 * Checks the 干支 of year, month and day against the reference for each day, then the days on which
 * year and month turn, and the numbering itself. The functions under test return an index from 0
 * to 59, or -1 for no result, and GanZhiName turns that index into two characters.
 */
#include "calendar/GanZhi.h"

#include "tests/calendar/AlmanacReference.h"
#include "tests/support/TestValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace almanova {
namespace {

using namespace test;

TEST(GanZhiEveryDay, YearMonthAndDayAsTheReference)
{
    EXPECT_EQ(FailingDays([](TDateTime date, const TReferenceDay& ref) {
        // An index of -1 gives an empty name, so a day wrongly left without a result shows up as a
        // difference in the text.
        const QString got = GanZhiName(AlmanacYearGanZhi(date)) + u' ' + GanZhiName(MonthGanZhi(date)) + u' '
            + GanZhiName(DayGanZhi(date));
        const QString want = ref.Year + u' ' + ref.Month + u' ' + ref.Day;
        EXPECT_EQ(Utf8(got), Utf8(want)) << Key(date);
        return got == want;
    }), 0);
}

// The month changes on the day of its 节 and the year on the day of 立春, not at the lunar month or 春节.
TEST(GanZhi, MonthAndYearTurnOnTheTermsDay)
{
    EXPECT_EQ(Utf8(GanZhiName(AlmanacYearGanZhi(Day(2026, 2, 3)))), "乙巳");
    EXPECT_EQ(Utf8(GanZhiName(AlmanacYearGanZhi(Day(2026, 2, 4)))), "丙午"); // 立春, before 春节 (2-17)
    // The month steps on the same day as the year here, from 己丑 (25) to 庚寅 (26).
    EXPECT_EQ(Utf8(GanZhiName(MonthGanZhi(Day(2026, 2, 3)))), "己丑");
    EXPECT_EQ(Utf8(GanZhiName(MonthGanZhi(Day(2026, 2, 4)))), "庚寅");
    EXPECT_EQ(Utf8(GanZhiName(MonthGanZhi(Day(1900, 1, 5)))), "丙子"); // before 小寒 1900-01-06
    EXPECT_EQ(Utf8(GanZhiName(MonthGanZhi(Day(1900, 1, 6)))), "丁丑");
    EXPECT_EQ(Utf8(GanZhiName(DayGanZhi(Day(2100, 12, 31)))), "丁未");
}

TEST(GanZhi, NothingOutsideTheRangeOrForNoDate)
{
    // The first two dates lie one day beyond either end of the range, so an off-by-one in the
    // limits shows.
    for (const TDateTime date : {Day(1899, 12, 31), Day(2101, 1, 1), std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_EQ(DayGanZhi(date), -1);
        EXPECT_EQ(MonthGanZhi(date), -1);
        EXPECT_EQ(AlmanacYearGanZhi(date), -1);
    }
    EXPECT_TRUE(GanZhiName(-1).isEmpty());
    EXPECT_TRUE(GanZhiName(60).isEmpty());
    // The two ends of the cycle: 0 is 甲子 and 59 is 癸亥, which makes 60 above the first index too
    // many.
    EXPECT_EQ(Utf8(GanZhiName(0) + GanZhiName(59)), "甲子癸亥");
}

} // namespace
} // namespace almanova
