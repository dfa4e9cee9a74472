/*
 * Checks the day counts of 三伏, 数九 and 梅雨 in two ways: day by day against reference data, and on
 * picked dates where a count starts. The sweep joins the heat or cold text and the plum rain text
 * into one string, so a single comparison covers both. The last test holds the answer for dates
 * that have no count: season None and empty text.
 */
#include "calendar/SeasonCount.h"

#include "tests/calendar/AlmanacReference.h"
#include "tests/support/TestValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace almanova {
namespace {

using namespace test;

// 三伏 and 数九 against lunar-javascript's counts, 梅雨 against tyme4ts's. 数九 of January to March 1900
// counts from the 冬至 of 1899, before the tables: none is given there.
TEST(SeasonCountEveryDay, CountsAsTheReference)
{
    // Before this day the expected left half is empty, whatever the reference gives; the 梅雨 half
    // is compared on every day the sweep visits.
    const TDateTime firstCounted = Day(1900, 3, 31);
    EXPECT_EQ(FailingDays([firstCounted](TDateTime date, const TReferenceDay& ref) {
        const QString got = SeasonDayText(HeatColdDay(date)) + u'|' + SeasonDayText(PlumRainDay(date));
        const QString want = (date < firstCounted ? QString() : ref.Count) + u'|' + ref.Plum;
        EXPECT_EQ(Utf8(got), Utf8(want)) << Key(date);
        return got == want;
    }), 0);
}

// Expected is empty for a day that starts nothing. 一九 begins 2026-12-22, so 九九 begins 72 days
// later, on 2027-03-04; 2027-03-12 is its ninth day and gives no name.
struct TStartCase {
    int Year, Month, Day;
    const char* Expected;
};

class SeasonStartCases : public ::testing::TestWithParam<TStartCase> {};

TEST_P(SeasonStartCases, NamesTheFirstDayOnly)
{
    const TStartCase& c = GetParam();
    EXPECT_EQ(Utf8(SeasonStartName(Day(c.Year, c.Month, c.Day))), c.Expected);
}

// 2022: 出梅 7-17 falls in 初伏 (from 7-16); 2025: 中伏 of 10 days, 末伏 8-9; 2026: 中伏 of 20 days.
INSTANTIATE_TEST_SUITE_P(Seasons, SeasonStartCases,
    ::testing::Values(TStartCase{2026, 7, 15, "初伏"}, TStartCase{2026, 7, 16, ""}, TStartCase{2026, 7, 25, "中伏"},
        TStartCase{2026, 8, 14, "末伏"}, TStartCase{2026, 12, 22, "一九"}, TStartCase{2026, 12, 31, "二九"},
        TStartCase{2027, 3, 4, "九九"}, TStartCase{2027, 3, 12, ""}, TStartCase{2026, 6, 11, "入梅"},
        TStartCase{2026, 7, 8, "出梅"}, TStartCase{2022, 7, 16, "初伏"}, TStartCase{2022, 7, 17, "出梅"},
        TStartCase{2025, 8, 9, "末伏"}, TStartCase{2025, 8, 8, ""}));

TEST(SeasonCount, NothingOutsideTheRangeOrForNoDate)
{
    // The days just before and just after the range, then values that no calendar date can stand
    // for.
    for (const TDateTime date : {Day(1899, 12, 31), Day(2101, 1, 1), std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_EQ(HeatColdDay(date).Season, TSeason::None);
        EXPECT_EQ(PlumRainDay(date).Season, TSeason::None);
        EXPECT_TRUE(SeasonStartName(date).isEmpty());
    }
    EXPECT_TRUE(SeasonDayText({}).isEmpty());
}

} // namespace
} // namespace almanova
