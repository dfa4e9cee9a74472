/*
 * Checks which day carries a solar term and at what minute the term falls. Picked dates cover the
 * hard places: year ends, moments close to midnight and the edges of the table. A walk through
 * each day of the range then proves order and spacing without outside data, and a sweep against
 * the reference compares the moment texts. Term indexes run from 0, 小寒 in January, to 23, 冬至 in
 * December; -1 means the day has no term.
 */
#include "calendar/SolarTerm.h"

#include "calendar/Lunar.h"

#include "tests/calendar/AlmanacReference.h"
#include "tests/support/TestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace almanova {
namespace {

using test::Day;

// An empty Expected means that the day has no term.
struct TTermCase {
    int Year;
    int Month;
    int Day;
    const char* Expected;
};

// Names a case by its date, so 1900-01-06 becomes d19000106. GoogleTest takes only letters, digits
// and underscores here and wants each name once per suite, so a date may not be listed twice in
// one instantiation.
std::string CaseName(const ::testing::TestParamInfo<TTermCase>& info)
{
    return QString::asprintf("d%04d%02d%02d", info.param.Year, info.param.Month, info.param.Day).toStdString();
}

class SolarTermCases : public ::testing::TestWithParam<TTermCase> {};

TEST_P(SolarTermCases, NamesTheTermOfTheDay)
{
    const TTermCase& c = GetParam();
    EXPECT_EQ(SolarTermName(Day(c.Year, c.Month, c.Day)).toStdString(), c.Expected);
}

// 小寒 in early January and 冬至 in late December, with the days around them, at both ends of the range.
INSTANTIATE_TEST_SUITE_P(NextToTheYearEnd, SolarTermCases,
    ::testing::Values(TTermCase{1900, 1, 5, ""}, TTermCase{1900, 1, 6, "小寒"}, TTermCase{1900, 1, 7, ""},
        TTermCase{1900, 12, 22, "冬至"}, TTermCase{2000, 12, 21, "冬至"}, TTermCase{2000, 12, 22, ""},
        TTermCase{2025, 12, 21, "冬至"}, TTermCase{2026, 1, 5, "小寒"}, TTermCase{2026, 12, 22, "冬至"},
        TTermCase{2100, 1, 5, "小寒"}, TTermCase{2100, 12, 22, "冬至"}, TTermCase{2100, 12, 31, ""}),
    CaseName);

// Moments minutes from midnight, Beijing time: 1912-11-22 23:48 and 1913-09-23 23:53 fall on the day
// before, 1917-12-08 00:01 and 1928-06-22 00:06 on the day after.
INSTANTIATE_TEST_SUITE_P(NearMidnight, SolarTermCases,
    ::testing::Values(TTermCase{1912, 11, 22, "小雪"}, TTermCase{1912, 11, 23, ""}, TTermCase{1913, 9, 23, "秋分"},
        TTermCase{1917, 12, 7, ""}, TTermCase{1917, 12, 8, "大雪"}, TTermCase{1928, 6, 22, "夏至"},
        TTermCase{1928, 6, 21, ""}),
    CaseName);

// The last two dates have no term: 4 April is the day before 清明, and 28 February lies between two
// terms.
INSTANTIATE_TEST_SUITE_P(Year2026, SolarTermCases,
    ::testing::Values(TTermCase{2026, 2, 4, "立春"}, TTermCase{2026, 3, 5, "惊蛰"}, TTermCase{2026, 3, 20, "春分"},
        TTermCase{2026, 4, 5, "清明"}, TTermCase{2026, 6, 21, "夏至"}, TTermCase{2026, 8, 7, "立秋"},
        TTermCase{2026, 9, 23, "秋分"}, TTermCase{2026, 4, 4, ""}, TTermCase{2026, 2, 28, ""}),
    CaseName);

// These dates are in the usual places of 冬至 and 小寒, so an empty name here comes from the year
// being out of range.
INSTANTIATE_TEST_SUITE_P(OutsideTheTable, SolarTermCases,
    ::testing::Values(TTermCase{1899, 12, 22, ""}, TTermCase{2101, 1, 5, ""}, TTermCase{2101, 12, 21, ""}),
    CaseName);

TEST(SolarTerm, ValuesThatAreNoDateHaveNoTerm)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1e300 and -1e12 are finite but far beyond any usable date, so a test for NaN and infinity
    // alone would not be enough.
    for (const TDateTime value : {std::nan(""), inf, -inf, 1e300, -1e12}) {
        EXPECT_EQ(SolarTermIndex(value), -1) << value;
        EXPECT_TRUE(SolarTermName(value).isEmpty()) << value;
    }
}

// Every year of the range: each of the 24 terms on exactly one day, in their order, so their dates
// rise; two terms a Gregorian month, 13 to 17 days apart, and the time of day changes nothing.
TEST(SolarTermRange, EachTermOnceAYearInOrder)
{
    for (int year = FirstLunarYear; year <= LastLunarYear; ++year) {
        // Serves as the next index due and as the number of terms seen so far. It starts again at
        // 0 each year because 小寒, the first term of January, has index 0.
        int expected = 0;
        // Invalid again at the start of each year, so the gap from 冬至 to the next 小寒 is not
        // measured.
        QDate previous;
        for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
            const TDateTime value = EncodeDate(date);
            const int term = SolarTermIndex(value);
            // 0.75 of a day is 18:00 on the same date.
            ASSERT_EQ(SolarTermIndex(value + 0.75), term) << date.toString(Qt::ISODate).toStdString();
            if (term < 0) {
                ASSERT_TRUE(SolarTermName(value).isEmpty());
                continue;
            }
            ASSERT_EQ(term, expected) << date.toString(Qt::ISODate).toStdString();
            // Terms 0 and 1 belong to January, 22 and 23 to December: 23 / 2 + 1 = 12.
            ASSERT_EQ(date.month(), term / 2 + 1) << date.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(SolarTermName(value).size(), 2);
            if (previous.isValid()) {
                const qint64 gap = previous.daysTo(date);
                ASSERT_GE(gap, 13) << date.toString(Qt::ISODate).toStdString();
                ASSERT_LE(gap, 17) << date.toString(Qt::ISODate).toStdString();
            }
            previous = date;
            ++expected;
        }
        // The order check above cannot notice terms missing after the last one found; this count
        // does.
        ASSERT_EQ(expected, SolarTermCount) << year;
    }
}

// Every term's moment to the minute, as lunar-javascript gives it (the tables come from tyme4ts).
TEST(SolarTermMoments, EveryTermAsTheReference)
{
    // Counts the days for which the reference has a moment. Without the total at the end, a
    // reference with no moments would agree with a function that returns nothing.
    int terms = 0;
    EXPECT_EQ(test::FailingDays([&terms](TDateTime date, const test::TReferenceDay& ref) {
        const QString got = SolarTermMomentText(date);
        // "冬至 12月22日 04:50" against the reference's "冬至 04:50".
        const QString want = ref.Moment.isEmpty() ? QString()
            : ref.Moment.left(2) + QStringLiteral(" %1月%2日 ").arg(DateOf(date).month()).arg(DateOf(date).day()) + ref.Moment.mid(3);
        terms += want.isEmpty() ? 0 : 1;
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns bool.
        EXPECT_EQ(test::Utf8(got), test::Utf8(want)) << test::Key(date);
        return got == want;
    }), 0);
    EXPECT_EQ(terms, SolarTermCount * (LastLunarYear - FirstLunarYear + 1));
}

TEST(SolarTermMoments, TextAndLimits)
{
    // 0.9 of a day is 21:36, long after the term's moment at 04:50: the text belongs to the whole
    // day.
    EXPECT_EQ(test::Utf8(SolarTermMomentText(Day(2026, 12, 22) + 0.9)), "冬至 12月22日 04:50");
    EXPECT_EQ(test::Utf8(SolarTermMomentText(Day(1900, 1, 6))), "小寒 1月6日 02:03");
    EXPECT_TRUE(SolarTermMomentText(Day(2026, 12, 21)).isEmpty());
    EXPECT_TRUE(SolarTermMomentText(Day(2101, 1, 5)).isEmpty());
    EXPECT_TRUE(SolarTermMomentText(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    // An unknown year or index gives day 0, which no month has, while the minute functions below
    // give -1.
    EXPECT_EQ(SolarTermDay(1899, 0), 0);
    EXPECT_EQ(SolarTermDay(2000, -1), 0);
    EXPECT_EQ(SolarTermDay(2026, 23), 22);
    EXPECT_EQ(SolarTermMinute(2101, 0), -1);
    EXPECT_EQ(SolarTermMinute(2000, 24), -1);
}

} // namespace
} // namespace almanova
