#include "calendar/Lunar.h"

#include "tests/support/TestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace almanova {
namespace {

using test::Day;

std::string Key(TDateTime date)
{
    return DateOf(date).toString(Qt::ISODate).toStdString();
}

struct TDateCase {
    int Year;
    int Month;
    int Day;
    int Expected;
};

std::string CaseName(const ::testing::TestParamInfo<TDateCase>& info)
{
    const TDateCase& c = info.param;
    return QString::asprintf("%s%04d%02d%02d", c.Year < 0 ? "bc" : "d", std::abs(c.Year), c.Month, c.Day).toStdString();
}

class SolarToLunarCases : public ::testing::TestWithParam<TDateCase> {};

TEST_P(SolarToLunarCases, GivesThePackedLunarValue)
{
    const TDateCase& c = GetParam();
    EXPECT_EQ(SolarToLunar(Day(c.Year, c.Month, c.Day)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(RangeEnds, SolarToLunarCases,
    ::testing::Values(TDateCase{1899, 12, 31, 0}, TDateCase{1900, 1, 1, 1201}, TDateCase{1900, 1, 30, 1230},
        TDateCase{1900, 1, 31, 101}, TDateCase{2100, 12, 31, 1201}, TDateCase{2101, 1, 1, 0}, TDateCase{1, 1, 1, 0},
        TDateCase{-4000, 6, 1, 0}, TDateCase{9999, 12, 31, 0}),
    CaseName);

// Where the entries of 1900 and of 2051 on meet the ones before and after them.
INSTANTIATE_TEST_SUITE_P(TableSeams, SolarToLunarCases,
    ::testing::Values(TDateCase{1900, 12, 31, 1110}, TDateCase{1901, 1, 1, 1111}, TDateCase{2050, 12, 31, 1118},
        TDateCase{2051, 1, 1, 1119}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(NewYear, SolarToLunarCases,
    ::testing::Values(TDateCase{2019, 2, 4, 1230}, TDateCase{2019, 2, 5, 101}, TDateCase{2019, 4, 11, 307},
        TDateCase{2020, 1, 24, 1230}, TDateCase{2020, 1, 25, 101}, TDateCase{2019, 12, 31, 1206},
        TDateCase{2020, 1, 1, 1207}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(LeapMonths, SolarToLunarCases,
    ::testing::Values(TDateCase{2020, 5, 22, 430}, TDateCase{2020, 5, 23, -401}, TDateCase{2020, 6, 20, -429},
        TDateCase{2020, 6, 21, 501}, TDateCase{2017, 7, 23, -601}, TDateCase{2023, 3, 22, -201},
        TDateCase{2009, 6, 27, -505}),
    CaseName);

// The leap months that 1900 and 2051 to 2100 hold: the last day before, the first and last day of the
// leap month (29 or 30 days) and the day after.
INSTANTIATE_TEST_SUITE_P(LeapMonthsOfTheNewYears, SolarToLunarCases,
    ::testing::Values(TDateCase{1900, 9, 23, 830}, TDateCase{1900, 9, 24, -801}, TDateCase{1900, 10, 22, -829},
        TDateCase{1900, 10, 23, 901}, TDateCase{2052, 9, 23, -801}, TDateCase{2055, 7, 24, -601},
        TDateCase{2055, 8, 22, -630}, TDateCase{2058, 5, 22, -401}, TDateCase{2061, 4, 20, -301},
        TDateCase{2063, 8, 24, -701}, TDateCase{2066, 6, 23, -501}, TDateCase{2069, 5, 21, -401},
        TDateCase{2071, 9, 24, -801}, TDateCase{2074, 7, 24, -601}, TDateCase{2077, 5, 22, -401},
        TDateCase{2080, 4, 20, -301}, TDateCase{2082, 8, 24, -701}, TDateCase{2085, 6, 22, -501},
        TDateCase{2085, 7, 21, -530}, TDateCase{2088, 5, 21, -401}, TDateCase{2090, 9, 24, -801},
        TDateCase{2093, 7, 23, -601}, TDateCase{2096, 5, 22, -401}, TDateCase{2099, 3, 22, -201},
        TDateCase{2099, 4, 19, -229}, TDateCase{2099, 4, 20, 301}),
    CaseName);

// Gregorian leap days and year ends, where a slip in splitting a date into year and day would show;
// 1900 and 2100 are common years.
INSTANTIATE_TEST_SUITE_P(GregorianLeapYears, SolarToLunarCases,
    ::testing::Values(TDateCase{1900, 2, 28, 129}, TDateCase{1900, 3, 1, 201}, TDateCase{2100, 2, 28, 120},
        TDateCase{2100, 3, 1, 121}, TDateCase{1901, 12, 31, 1121}, TDateCase{1902, 1, 1, 1122}, TDateCase{1904, 2, 29, 114},
        TDateCase{1904, 3, 1, 115}, TDateCase{1904, 12, 31, 1125}, TDateCase{1905, 1, 1, 1126},
        TDateCase{2000, 2, 29, 125}, TDateCase{2000, 3, 1, 126}, TDateCase{2000, 12, 31, 1206},
        TDateCase{2001, 1, 1, 1207}, TDateCase{2048, 12, 31, 1127}, TDateCase{2049, 1, 1, 1128}),
    CaseName);

// The leap 11th month of 2033 runs into 2034, whose slot 0 learns its leap flag from 2033-12-31.
INSTANTIATE_TEST_SUITE_P(LeapMonthAcrossYearEnd, SolarToLunarCases,
    ::testing::Values(TDateCase{2033, 12, 22, -1101}, TDateCase{2033, 12, 31, -1110}, TDateCase{2034, 1, 1, -1111},
        TDateCase{2034, 1, 19, -1129}, TDateCase{2034, 1, 20, 1201}),
    CaseName);

// Two years where the official calendar starts a month a day later (1989) or earlier (2013) than the
// historical table had it: new moons 1989-08-02 00:06 and 2013-06-08 23:56 Beijing time.
INSTANTIATE_TEST_SUITE_P(OfficialCalendar1989, SolarToLunarCases,
    ::testing::Values(TDateCase{1989, 7, 3, 601}, TDateCase{1989, 8, 1, 630}, TDateCase{1989, 8, 2, 701},
        TDateCase{1989, 8, 30, 729}, TDateCase{1989, 8, 31, 801}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(OfficialCalendar2013, SolarToLunarCases,
    ::testing::Values(TDateCase{2013, 5, 10, 401}, TDateCase{2013, 6, 7, 429}, TDateCase{2013, 6, 8, 501},
        TDateCase{2013, 6, 12, 505}, TDateCase{2013, 7, 7, 530}, TDateCase{2013, 7, 8, 601}),
    CaseName);

class DayOfYearCases : public ::testing::TestWithParam<TDateCase> {};

TEST_P(DayOfYearCases, CountsFromFirstJanuary)
{
    const TDateCase& c = GetParam();
    EXPECT_EQ(DayOfYear(Day(c.Year, c.Month, c.Day)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(LeapRules, DayOfYearCases,
    ::testing::Values(TDateCase{2019, 1, 1, 1}, TDateCase{2019, 3, 1, 60}, TDateCase{2019, 12, 31, 365},
        TDateCase{2020, 3, 1, 61}, TDateCase{2020, 12, 31, 366}, TDateCase{1900, 3, 1, 60},
        TDateCase{2000, 3, 1, 61}, TDateCase{2100, 12, 31, 365}),
    CaseName);

TEST(Lunar, ValuesThatAreNoDateGiveZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const TDateTime value : {std::nan(""), inf, -inf, 1e300, -1e300, 1e12, -1e12, 8e11}) {
        EXPECT_EQ(SolarToLunar(value), 0) << value;
        EXPECT_EQ(DayOfYear(value), 0) << value;
    }
}

TEST(Lunar, FarDatesStillHaveADayOfYearButNoLunarValue)
{
    for (const TDateTime value : {7e11, -7e11, -0.5}) {
        EXPECT_EQ(SolarToLunar(value), 0) << value;
        EXPECT_GE(DayOfYear(value), 1) << value;
        EXPECT_LE(DayOfYear(value), 366) << value;
    }
}

TEST(Lunar, NothingOutsideTheTableYears)
{
    const auto check = [](const QDate& from, const QDate& to) {
        for (QDate date = from; date <= to; date = date.addDays(1)) {
            const bool inside = date.year() >= FirstLunarYear && date.year() <= LastLunarYear;
            EXPECT_EQ(SolarToLunar(EncodeDate(date)) != 0, inside) << date.toString(Qt::ISODate).toStdString();
        }
    };
    check(QDate(1898, 1, 1), QDate(1900, 3, 1));
    check(QDate(2100, 10, 1), QDate(2102, 3, 1));
}

TEST(DecodeLunar, SplitsMonthDayAndLeapFlag)
{
    EXPECT_EQ(DecodeLunar(815).Month, 8);
    EXPECT_EQ(DecodeLunar(815).Day, 15);
    EXPECT_FALSE(DecodeLunar(815).Leap);
    EXPECT_EQ(DecodeLunar(-1129).Month, 11);
    EXPECT_EQ(DecodeLunar(-1129).Day, 29);
    EXPECT_TRUE(DecodeLunar(-1129).Leap);
    EXPECT_EQ(DecodeLunar(0).Month, 0);
    EXPECT_EQ(DecodeLunar(0).Day, 0);
    EXPECT_FALSE(DecodeLunar(std::numeric_limits<int>::max()).Leap);
    EXPECT_TRUE(DecodeLunar(std::numeric_limits<int>::min()).Leap);
}

// Walks every day of the table's range: the calendar has to be continuous, months 29 or 30 days long,
// each new month the leap repeat of the last or the next number, and the time of day must not matter.
TEST(LunarRange, EveryDayContinuesTheDayBefore)
{
    const TDateTime first = Day(FirstLunarYear, 1, 1);
    const TDateTime last = Day(LastLunarYear, 12, 31);
    TLunarDate previous = DecodeLunar(SolarToLunar(first));
    ASSERT_EQ(previous.Day, 1); // 1900 opens with the first day of a month, so every month is counted
    int monthLength = previous.Day;
    for (TDateTime date = first + 1; date <= last; date += 1) {
        const int packed = SolarToLunar(date);
        for (const double fraction : {0.25, 0.5, 0.999}) {
            ASSERT_EQ(SolarToLunar(date + fraction), packed) << Key(date) << " at " << fraction;
            ASSERT_EQ(DayOfYear(date + fraction), DayOfYear(date)) << Key(date) << " at " << fraction;
        }
        const TLunarDate lunar = DecodeLunar(packed);
        ASSERT_GE(lunar.Month, 1) << Key(date);
        ASSERT_LE(lunar.Month, 12) << Key(date);
        if (lunar.Month == previous.Month && lunar.Leap == previous.Leap && lunar.Day == previous.Day + 1) {
            ++monthLength;
        } else {
            ASSERT_EQ(lunar.Day, 1) << Key(date) << " after " << previous.Month << "/" << previous.Day;
            ASSERT_TRUE(monthLength == 29 || monthLength == 30) << "month ending " << Key(date - 1);
            const int nextNumber = previous.Month % 12 + 1;
            const bool leapRepeat = !previous.Leap && lunar.Leap && lunar.Month == previous.Month;
            const bool nextMonth = !lunar.Leap && lunar.Month == nextNumber;
            ASSERT_TRUE(leapRepeat || nextMonth) << Key(date) << " follows " << (previous.Leap ? "leap " : "")
                                                 << previous.Month;
            monthLength = 1;
        }
        ASSERT_LE(lunar.Day, 30) << Key(date);
        previous = lunar;
    }
}

// Independent of the table's layout: the lunar new year falls between 21 January and 20 February,
// once in every Gregorian year.
TEST(LunarRange, NewYearOncePerGregorianYear)
{
    for (int year = FirstLunarYear; year <= LastLunarYear; ++year) {
        int newYears = 0;
        for (QDate date(year, 1, 21); date <= QDate(year, 2, 20); date = date.addDays(1))
            newYears += SolarToLunar(EncodeDate(date)) == 101;
        EXPECT_EQ(newYears, 1) << year;
    }
}

} // namespace
} // namespace almanova
