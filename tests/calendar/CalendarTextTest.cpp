#include "calendar/CalendarText.h"

#include "calendar/Lunar.h"

#include "tests/support/TestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace almanova {
namespace {

using test::Day;
using test::Utf8;

struct TTextCase {
    int Year;
    int Month;
    int Day;
    const char* Expected;
};

template <typename TCase>
std::string CaseName(const ::testing::TestParamInfo<TCase>& info)
{
    return QString::asprintf("d%04d%02d%02d", info.param.Year, info.param.Month, info.param.Day).toStdString();
}

class CellTextCases : public ::testing::TestWithParam<TTextCase> {};

TEST_P(CellTextCases, ShowsTheDaysText)
{
    const TTextCase& c = GetParam();
    EXPECT_EQ(Utf8(LunarCellText(Day(c.Year, c.Month, c.Day))), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(LunarFestivals, CellTextCases,
    ::testing::Values(TTextCase{2019, 2, 5, "春节"}, TTextCase{2019, 2, 19, "元宵"}, TTextCase{2023, 6, 22, "端午"},
        TTextCase{2023, 8, 22, "七夕"}, TTextCase{2023, 8, 30, "中元"}, TTextCase{2023, 9, 29, "中秋"},
        TTextCase{2023, 10, 23, "重阳"}, TTextCase{2012, 1, 1, "腊八"}, TTextCase{2023, 1, 15, "小年"}),
    CaseName<TTextCase>);

// A leap month repeats its month's number, not its festivals: the days that would be 端午, 七夕, 中元
// and 重阳 a second time show their day names.
INSTANTIATE_TEST_SUITE_P(LeapMonthsHoldNoFestival, CellTextCases,
    ::testing::Values(TTextCase{2009, 5, 28, "端午"}, TTextCase{2009, 6, 27, "初五"}, TTextCase{2006, 7, 31, "七夕"},
        TTextCase{2006, 8, 30, "初七"}, TTextCase{2006, 9, 7, "十五"}, TTextCase{2014, 11, 1, "初九"}),
    CaseName<TTextCase>);

// The last day of the twelfth month, whether it is the 29th or the 30th, and over a Gregorian festival.
INSTANTIATE_TEST_SUITE_P(NewYearsEve, CellTextCases,
    ::testing::Values(TTextCase{2019, 2, 4, "除夕"}, TTextCase{2022, 1, 31, "除夕"}, TTextCase{2037, 2, 14, "除夕"},
        TTextCase{1901, 2, 18, "除夕"}, TTextCase{2019, 2, 3, "廿九"}, TTextCase{2037, 2, 15, "春节"},
        TTextCase{1900, 1, 30, "除夕"}, TTextCase{1900, 1, 31, "春节"}, TTextCase{2100, 2, 8, "除夕"},
        TTextCase{2100, 2, 9, "春节"}),
    CaseName<TTextCase>);

// A lunar festival wins over a Gregorian one; otherwise the Gregorian one shows.
INSTANTIATE_TEST_SUITE_P(GregorianFestivals, CellTextCases,
    ::testing::Values(TTextCase{2020, 10, 1, "中秋"}, TTextCase{2010, 2, 14, "春节"}, TTextCase{2019, 10, 1, "国庆节"},
        TTextCase{2020, 1, 1, "元旦"}, TTextCase{2019, 5, 1, "劳动节"}, TTextCase{2019, 9, 2, "初四"},
        // 22 June is no festival: the Dragon Boat Festival is the lunar 端午 alone
        TTextCase{2019, 6, 22, "二十"}, TTextCase{2025, 6, 22, "廿七"}),
    CaseName<TTextCase>);

// 清明节 falls on the day of the solar term 清明 and ranks as a Gregorian festival; 5 April of a year
// whose 清明 is the 4th is an ordinary day.
INSTANTIATE_TEST_SUITE_P(QingMingFestival, CellTextCases,
    ::testing::Values(TTextCase{2024, 4, 4, "清明节"}, TTextCase{2024, 4, 5, "廿七"}, TTextCase{2025, 4, 4, "清明节"},
        TTextCase{2025, 4, 5, "初八"}, TTextCase{2026, 4, 4, "十七"}, TTextCase{2026, 4, 5, "清明节"},
        TTextCase{1900, 4, 5, "清明节"}, TTextCase{2100, 4, 5, "清明节"}, TTextCase{2051, 4, 5, "清明节"}),
    CaseName<TTextCase>);

// The first day of a counted season shows its name after festivals and terms: 冬至 is also 一九's first
// day.
INSTANTIATE_TEST_SUITE_P(SeasonsFirstDays, CellTextCases,
    ::testing::Values(TTextCase{2026, 7, 15, "初伏"}, TTextCase{2026, 7, 16, "初三"}, TTextCase{2026, 7, 25, "中伏"},
        TTextCase{2026, 8, 14, "末伏"}, TTextCase{2026, 12, 22, "冬至"}, TTextCase{2026, 12, 31, "二九"},
        TTextCase{2026, 6, 11, "入梅"}, TTextCase{2022, 7, 17, "出梅"}, TTextCase{2021, 8, 10, "末伏"}),
    CaseName<TTextCase>);

// 感恩节 is the fourth Thursday of November: the 22nd at the earliest, the 28th at the latest.
INSTANTIATE_TEST_SUITE_P(Thanksgiving, CellTextCases,
    ::testing::Values(TTextCase{2026, 11, 26, "感恩节"}, TTextCase{2026, 11, 25, "十七"}, TTextCase{2018, 11, 22, "感恩节"},
        TTextCase{2018, 11, 29, "廿二"}, TTextCase{2019, 11, 28, "感恩节"}, TTextCase{2019, 11, 21, "廿五"},
        TTextCase{2019, 11, 25, "廿九"}, TTextCase{2024, 11, 28, "感恩节"}, TTextCase{2024, 11, 21, "廿一"}, TTextCase{1850, 11, 28, "感恩节"}),
    CaseName<TTextCase>);

// A solar term shows unless a festival holds the day; before the month name on a lunar month's first day.
INSTANTIATE_TEST_SUITE_P(SolarTerms, CellTextCases,
    ::testing::Values(TTextCase{2026, 12, 22, "冬至"}, TTextCase{2026, 2, 4, "立春"}, TTextCase{2019, 2, 4, "除夕"},
        TTextCase{2026, 1, 5, "小寒"}, TTextCase{2026, 1, 20, "大寒"}, TTextCase{2017, 1, 28, "春节"},
        TTextCase{1900, 1, 6, "小寒"}, TTextCase{2100, 12, 22, "冬至"}, TTextCase{2026, 12, 21, "十三"}),
    CaseName<TTextCase>);

// 2019-12-31 and 2050-12-31 would show their day names but open 二九.
INSTANTIATE_TEST_SUITE_P(MonthAndDayNames, CellTextCases,
    ::testing::Values(TTextCase{2019, 3, 7, "二月"}, TTextCase{2019, 11, 26, "冬月"}, TTextCase{2019, 12, 26, "腊月"},
        TTextCase{2020, 5, 23, "闰四"}, TTextCase{2033, 12, 22, "闰冬"}, TTextCase{2019, 4, 11, "初七"},
        TTextCase{2019, 12, 30, "初五"}, TTextCase{2019, 12, 31, "二九"}, TTextCase{2050, 12, 30, "十七"},
        TTextCase{2050, 12, 31, "二九"}),
    CaseName<TTextCase>);

// The months the official calendar starts a day later (1989) or earlier (2013) than the old table.
INSTANTIATE_TEST_SUITE_P(OfficialCalendar, CellTextCases,
    ::testing::Values(TTextCase{1989, 8, 2, "七月"}, TTextCase{1989, 8, 30, "廿九"}, TTextCase{2013, 6, 8, "五月"},
        TTextCase{2013, 6, 12, "端午"}, TTextCase{2013, 6, 13, "初六"}),
    CaseName<TTextCase>);

// 2100-12-31 opens both 腊月 and 二九: the season shows.
INSTANTIATE_TEST_SUITE_P(OutsideTheTable, CellTextCases,
    ::testing::Values(TTextCase{1900, 1, 1, "元旦"}, TTextCase{1900, 1, 2, "初二"}, TTextCase{2100, 12, 31, "二九"},
        TTextCase{1899, 12, 31, ""}, TTextCase{2101, 1, 1, "元旦"}, TTextCase{2101, 1, 2, ""},
        TTextCase{2101, 12, 25, "圣诞节"}, TTextCase{1850, 10, 1, "国庆节"}, TTextCase{2101, 4, 5, ""}),
    CaseName<TTextCase>);

struct TLunarTextCase {
    int Year;
    int Month;
    int Day;
    const char* MonthName;
    const char* MonthNum;
    const char* DayName;
    const char* DayNum;
};

class LunarTextCases : public ::testing::TestWithParam<TLunarTextCase> {};

TEST_P(LunarTextCases, NamesAndNumbers)
{
    const TLunarTextCase& c = GetParam();
    const TDateTime date = Day(c.Year, c.Month, c.Day);
    EXPECT_EQ(Utf8(LunarMonthName(date)), c.MonthName);
    EXPECT_EQ(Utf8(LunarMonthNum(date)), c.MonthNum);
    EXPECT_EQ(Utf8(LunarDayName(date)), c.DayName);
    EXPECT_EQ(Utf8(LunarDayNum(date)), c.DayNum);
}

INSTANTIATE_TEST_SUITE_P(Cases, LunarTextCases,
    ::testing::Values(
        // the leap 4th month has the same numbers as the 4th
        TLunarTextCase{2020, 5, 23, "闰四", "04", "初一", "01"}, TLunarTextCase{2020, 4, 23, "四月", "04", "初一", "01"},
        TLunarTextCase{2033, 12, 22, "闰冬", "11", "初一", "01"}, TLunarTextCase{2034, 1, 19, "闰冬", "11", "廿九", "29"},
        TLunarTextCase{2019, 2, 5, "一月", "01", "初一", "01"}, TLunarTextCase{2019, 2, 4, "腊月", "12", "三十", "30"},
        TLunarTextCase{2019, 2, 14, "一月", "01", "初十", "10"}, TLunarTextCase{2019, 3, 1, "一月", "01", "廿五", "25"},
        TLunarTextCase{2020, 10, 1, "八月", "08", "十五", "15"}, TLunarTextCase{2019, 3, 26, "二月", "02", "二十", "20"},
        TLunarTextCase{1900, 1, 1, "腊月", "12", "初一", "01"}, TLunarTextCase{2100, 12, 31, "腊月", "12", "初一", "01"},
        TLunarTextCase{1899, 12, 31, "", "00", "", "00"}, TLunarTextCase{2101, 1, 1, "", "00", "", "00"}),
    CaseName<TLunarTextCase>);

// Month 12 and the festival 腊八 are written with 腊 (U+814A), not the look-alike 蜡 (U+8721, wax).
TEST(CalendarText, TwelfthMonthIsWrittenWithLa)
{
    const QString month = LunarMonthName(Day(2019, 12, 26));
    const QString laba = LunarCellText(Day(2012, 1, 1));
    ASSERT_FALSE(month.isEmpty());
    ASSERT_FALSE(laba.isEmpty());
    EXPECT_EQ(month.at(0).unicode(), 0x814A);
    EXPECT_EQ(laba.at(0).unicode(), 0x814A);
}

struct TFestivalCase {
    const char* Key;
    const char* Lunar;
    const char* Solar;
};

class FestivalCases : public ::testing::TestWithParam<TFestivalCase> {};

TEST_P(FestivalCases, LooksUpTheWholeKey)
{
    const TFestivalCase& c = GetParam();
    const QString key = QString::fromUtf8(c.Key);
    EXPECT_EQ(Utf8(LunarFestival(key)), c.Lunar);
    EXPECT_EQ(Utf8(SolarFestival(key)), c.Solar);
}

INSTANTIATE_TEST_SUITE_P(Tables, FestivalCases,
    ::testing::Values(TFestivalCase{"0100", "除夕", ""}, TFestivalCase{"0101", "春节", "元旦"},
        TFestivalCase{"0115", "元宵", ""}, TFestivalCase{"0505", "端午", ""}, TFestivalCase{"0707", "七夕", ""},
        TFestivalCase{"0715", "中元", ""}, TFestivalCase{"0815", "中秋", ""}, TFestivalCase{"0909", "重阳", ""},
        TFestivalCase{"1208", "腊八", ""}, TFestivalCase{"1224", "小年", ""}, TFestivalCase{"0214", "", "情人节"},
        TFestivalCase{"0308", "", "妇女节"}, TFestivalCase{"0312", "", "植树节"}, TFestivalCase{"0401", "", "愚人节"},
        TFestivalCase{"0501", "", "劳动节"}, TFestivalCase{"0504", "", "青年节"}, TFestivalCase{"0512", "", "护士节"},
        TFestivalCase{"0601", "", "儿童节"}, TFestivalCase{"0801", "", "建军节"}, TFestivalCase{"0910", "", "教师节"},
        TFestivalCase{"1001", "", "国庆节"}, TFestivalCase{"1031", "", "万圣节"}, TFestivalCase{"1225", "", "圣诞节"}));

// 清明节 and 感恩节 move from year to year, and 22 June holds no festival: none of them has a fixed key.
INSTANTIATE_TEST_SUITE_P(NoFixedDay, FestivalCases,
    ::testing::Values(TFestivalCase{"0405", "", ""}, TFestivalCase{"0622", "", ""}, TFestivalCase{"1125", "", ""}));

INSTANTIATE_TEST_SUITE_P(NoMatch, FestivalCases,
    ::testing::Values(TFestivalCase{"", "", ""}, TFestivalCase{"0902", "", ""}, TFestivalCase{"0000", "", ""},
        TFestivalCase{"101", "", ""}, TFestivalCase{"01010", "", ""}, TFestivalCase{" 0101", "", ""},
        TFestivalCase{"0101 ", "", ""}, TFestivalCase{"01-01", "", ""}, TFestivalCase{"０１０１", "", ""}));

struct TYearNameCase {
    int Year;
    int Month;
    int Day;
    const char* GanZhi;
    const char* Zodiac;
    const char* LunarDate;
};

class YearNameCases : public ::testing::TestWithParam<TYearNameCase> {};

TEST_P(YearNameCases, NamesTheLunarYear)
{
    const TYearNameCase& c = GetParam();
    const TDateTime date = Day(c.Year, c.Month, c.Day);
    EXPECT_EQ(Utf8(GanZhiYear(date)), c.GanZhi);
    EXPECT_EQ(Utf8(ZodiacName(date)), c.Zodiac);
    EXPECT_EQ(Utf8(LunarDateText(date)), c.LunarDate);
}

// The lunar year changes on 春节, not on 1 January or at 立春; a leap month spanning the Gregorian year
// end stays in the year before.
INSTANTIATE_TEST_SUITE_P(Cases, YearNameCases,
    ::testing::Values(TYearNameCase{2026, 12, 20, "丙午", "马", "农历丙午年 冬月十二"},
        TYearNameCase{2026, 2, 16, "乙巳", "蛇", "农历乙巳年 腊月廿九"},
        TYearNameCase{2026, 2, 17, "丙午", "马", "农历丙午年 正月初一"},
        TYearNameCase{2026, 2, 4, "乙巳", "蛇", "农历乙巳年 腊月十七"},
        TYearNameCase{1984, 2, 1, "癸亥", "猪", "农历癸亥年 腊月三十"},
        TYearNameCase{1984, 2, 2, "甲子", "鼠", "农历甲子年 正月初一"},
        TYearNameCase{2020, 5, 23, "庚子", "鼠", "农历庚子年 闰四月初一"},
        TYearNameCase{2034, 1, 19, "癸丑", "牛", "农历癸丑年 闰冬月廿九"},
        TYearNameCase{1900, 1, 1, "己亥", "猪", "农历己亥年 腊月初一"},
        TYearNameCase{1900, 1, 30, "己亥", "猪", "农历己亥年 腊月三十"},
        TYearNameCase{1900, 1, 31, "庚子", "鼠", "农历庚子年 正月初一"},
        TYearNameCase{2100, 12, 31, "庚申", "猴", "农历庚申年 腊月初一"},
        TYearNameCase{1899, 12, 31, "", "", ""}, TYearNameCase{2101, 1, 1, "", "", ""}),
    CaseName<TYearNameCase>);

TEST(CalendarText, DayFestivalsNamesEveryBuiltInFestivalOfTheDay)
{
    EXPECT_EQ(DayFestivals(Day(2020, 10, 1)), QStringList({QStringLiteral("中秋"), QStringLiteral("国庆节")}));
    EXPECT_EQ(DayFestivals(Day(2026, 4, 5)), QStringList({QStringLiteral("清明节")}));
    EXPECT_EQ(DayFestivals(Day(2019, 2, 4)), QStringList({QStringLiteral("除夕")}));
    EXPECT_EQ(DayFestivals(Day(2026, 11, 26)), QStringList({QStringLiteral("感恩节")}));
    EXPECT_TRUE(DayFestivals(Day(2019, 4, 11)).isEmpty());
    EXPECT_TRUE(DayFestivals(Day(2009, 6, 27)).isEmpty());
    EXPECT_TRUE(DayFestivals(std::nan("")).isEmpty());
}

struct TMonthDaysCase {
    int Year;
    int Month;
    int Day;
    int Expected;
};

class MonthDaysCases : public ::testing::TestWithParam<TMonthDaysCase> {};

TEST_P(MonthDaysCases, CountsTheGregorianMonth)
{
    const TMonthDaysCase& c = GetParam();
    EXPECT_EQ(MonthDays(Day(c.Year, c.Month, c.Day)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonthDaysCases,
    ::testing::Values(TMonthDaysCase{2019, 2, 10, 28}, TMonthDaysCase{1900, 2, 1, 28}, TMonthDaysCase{2020, 2, 29, 29},
        TMonthDaysCase{2000, 2, 15, 29}, TMonthDaysCase{2019, 4, 30, 30}, TMonthDaysCase{2019, 1, 31, 31},
        TMonthDaysCase{2019, 12, 1, 31}, TMonthDaysCase{2050, 12, 31, 31}, TMonthDaysCase{2051, 12, 31, 31}),
    CaseName<TMonthDaysCase>);

TEST(CalendarText, WeekDayNamesStartOnSunday)
{
    // The grid header asks for the values 1 to 7: Sunday 1899-12-31 to Saturday 1900-01-06.
    const char* const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    for (int value = 1; value <= 7; ++value)
        EXPECT_EQ(Utf8(WeekDayName(value)), names[value - 1]) << value;
    EXPECT_EQ(Utf8(WeekDayName(Day(2019, 2, 5))), "周二");
    EXPECT_EQ(Utf8(WeekDayName(-1)), "周五"); // 1899-12-29
    EXPECT_EQ(Utf8(WeekDayName(Day(2050, 12, 31))), "周六");
}

TEST(CalendarText, ValuesThatAreNoDateGiveNoText)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const TDateTime value : {std::nan(""), inf, -inf, 1e300, -1e300, 1e12}) {
        EXPECT_TRUE(LunarMonthName(value).isEmpty()) << value;
        EXPECT_TRUE(LunarMonthNum(value).isEmpty()) << value;
        EXPECT_TRUE(LunarDayName(value).isEmpty()) << value;
        EXPECT_TRUE(LunarDayNum(value).isEmpty()) << value;
        EXPECT_TRUE(LunarCellText(value).isEmpty()) << value;
        EXPECT_TRUE(WeekDayName(value).isEmpty()) << value;
        EXPECT_TRUE(GanZhiYear(value).isEmpty()) << value;
        EXPECT_TRUE(ZodiacName(value).isEmpty()) << value;
        EXPECT_TRUE(LunarDateText(value).isEmpty()) << value;
        EXPECT_EQ(MonthDays(value), 0) << value;
    }
}

// Over the whole table: every day has a text, the lunar numbers are always two digits, New Year's Eve
// shows once a lunar year, right before 春节, a leap month's day never shows a lunar festival, the year
// names change on 春节 and only then, and the time of day changes nothing.
TEST(CalendarTextRange, EveryDayHasItsText)
{
    const TDateTime last = Day(LastLunarYear, 12, 31);
    QString yearName = GanZhiYear(Day(FirstLunarYear, 1, 1));
    for (TDateTime date = Day(FirstLunarYear, 1, 1); date <= last; date += 1) {
        const QString text = LunarCellText(date);
        const QString key = DateOf(date).toString(Qt::ISODate);
        ASSERT_FALSE(text.isEmpty()) << key.toStdString();
        ASSERT_EQ(LunarMonthNum(date).size(), 2) << key.toStdString();
        ASSERT_EQ(LunarDayNum(date).size(), 2) << key.toStdString();
        ASSERT_EQ(text == u"除夕", SolarToLunar(date + 1) == 101) << key.toStdString();
        if (SolarToLunar(date) < 0) {
            ASSERT_NE(text, LunarFestival(LunarMonthNum(date) + LunarDayNum(date))) << key.toStdString();
        }
        const QString name = GanZhiYear(date);
        ASSERT_EQ(name.size(), 2) << key.toStdString();
        ASSERT_EQ(ZodiacName(date).size(), 1) << key.toStdString();
        ASSERT_EQ(name != yearName, SolarToLunar(date) == 101) << key.toStdString();
        yearName = name;
        for (const double fraction : {0.25, 0.999}) {
            ASSERT_EQ(LunarCellText(date + fraction), text) << key.toStdString() << " at " << fraction;
            ASSERT_EQ(LunarMonthNum(date + fraction), LunarMonthNum(date)) << key.toStdString();
            ASSERT_EQ(LunarDayNum(date + fraction), LunarDayNum(date)) << key.toStdString();
            ASSERT_EQ(WeekDayName(date + fraction), WeekDayName(date)) << key.toStdString();
            ASSERT_EQ(MonthDays(date + fraction), MonthDays(date)) << key.toStdString();
        }
    }
}

} // namespace
} // namespace almanova
