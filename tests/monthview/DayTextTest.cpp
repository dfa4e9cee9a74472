/*
 * Pins, character for character, the texts made for a day: the description shown as a tooltip, the
 * almanac block that ends it, the spoken name and the year line. Most tests build an AbmCell by
 * hand and pass it straight to the text functions, without a grid or a clock. The last one goes
 * through TDateGrid, to check that the festivals given to the grid and the weather in its cell
 * reach the tooltip.
 */
#include "monthview/DayText.h"

#include "core/Clock.h"
#include "tests/monthview/GridFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace almanova::test {
namespace {

// Caption and Hint stay at their defaults, so festivals in the expected texts come from the date
// or from the UserFestivals argument, not from the cell.
AbmCell CellOn(int year, int month, int day, const QString& weather = {})
{
    AbmCell cell;
    cell.ID = day;
    cell.Date = Day(year, month, day);
    cell.Weather = weather;
    return cell;
}

struct TDescriptionCase {
    const char* Name;
    AbmCell Cell;
    QStringList UserFestivals;
    QString Expected;
};

class DayDescriptionCases : public ::testing::TestWithParam<TDescriptionCase> {};

// The first block of the description: the almanac follows after an empty line (DayAlmanacCases).
QString FirstBlock(const QString& description)
{
    // With no empty line in the text, section returns all of it, so a description without an
    // almanac would still compare.
    return description.section(QStringLiteral("\n\n"), 0, 0);
}

TEST_P(DayDescriptionCases, ListsWhatAppliesToTheDay)
{
    const TDescriptionCase& c = GetParam();
    // Compared as UTF-8 std::string, which GoogleTest can print as text when a case fails.
    EXPECT_EQ(FirstBlock(DayDescription(c.Cell, c.UserFestivals)).toStdString(), c.Expected.toStdString());
}

// The cases fix the order of the lines: date and week, lunar date, festivals of the calendar, user
// festivals, solar term with its time, weather. A line with nothing to say is left out, not left
// empty. Weeks run from Monday and may belong to the year before: Saturday 2101-01-01 is still in
// week 52. That date also has no lunar line, yet keeps its Gregorian festival.
INSTANTIATE_TEST_SUITE_P(Cases, DayDescriptionCases,
    ::testing::Values(
        TDescriptionCase{"PlainDay", CellOn(2026, 12, 20), {}, QStringLiteral("2026年12月20日 周日 第 51 周\n农历丙午年 冬月十二")},
        TDescriptionCase{"EveryLine", CellOn(2026, 12, 22, QStringLiteral("小雨")),
                         {QStringLiteral("生日"), QStringLiteral("纪念日")},
                         QStringLiteral("2026年12月22日 周二 第 52 周\n农历丙午年 冬月十四\n生日\n纪念日\n冬至 12月22日 04:50\n小雨")},
        TDescriptionCase{"TwoFestivals", CellOn(2020, 10, 1), {},
                         QStringLiteral("2020年10月1日 周四 第 40 周\n农历庚子年 八月十五\n中秋 国庆节")},
        TDescriptionCase{"QingMingIsFestivalAndTerm", CellOn(2026, 4, 5), {},
                         QStringLiteral("2026年4月5日 周日 第 14 周\n农历丙午年 二月十八\n清明节\n清明 4月5日 02:40")},
        TDescriptionCase{"LeapMonth", CellOn(2020, 5, 23), {},
                         QStringLiteral("2020年5月23日 周六 第 21 周\n农历庚子年 闰四月初一")},
        TDescriptionCase{"OutsideTheLunarTables", CellOn(2101, 1, 1), {QStringLiteral("生日")},
                         QStringLiteral("2101年1月1日 周六 第 52 周\n元旦\n生日")}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TAlmanacCase {
    const char* Name;
    TDateTime Date;
    QString Expected;
};

class DayAlmanacCases : public ::testing::TestWithParam<TAlmanacCase> {};

// Checks the almanac twice: alone, and as the end of the description after exactly one empty line.
// The second check is what allows FirstBlock to cut at that line. The cell carries nothing but its
// date, which is all the almanac needs.
TEST_P(DayAlmanacCases, FollowsTheFirstBlock)
{
    const TAlmanacCase& c = GetParam();
    EXPECT_EQ(DayAlmanacText(c.Date).toStdString(), c.Expected.toStdString());
    AbmCell cell;
    cell.Date = c.Date;
    EXPECT_TRUE(DayDescription(cell, {}).endsWith(QStringLiteral("\n\n") + c.Expected));
}

// An ordinary day (a long 宜 over four lines), 冬至 (the first of 一九), a day of 初伏 that also lies in
// 梅雨, and one before 立春 that belongs to the year before.
INSTANTIATE_TEST_SUITE_P(Cases, DayAlmanacCases,
    ::testing::Values(
        TAlmanacCase{"Ordinary", Day(2026, 12, 20),
                     QStringLiteral("丙午年 庚子月 戊辰日\n宜 纳采 订盟 祭祀 祈福 开光 安香 出火 出行\n会亲友 安机械 修造 动土 竖柱 "
                                    "上梁 盖屋 起基\n定磉 安床 安门 拆卸 移徙 造桥 造船 安葬\n破土 入殓\n忌 开市 造庙 置产 掘井\n"
                                    "冲狗(壬戌) 煞南 值神天牢")},
        TAlmanacCase{"DongZhi", Day(2026, 12, 22),
                     QStringLiteral("丙午年 庚子月 庚午日\n宜 破屋 坏垣 治病 馀事勿取\n忌 移徙 入宅\n冲鼠(甲子) 煞北 值神司命\n一九第1天")},
        TAlmanacCase{"ChuFuInThePlumRain", Day(2022, 7, 16),
                     QStringLiteral("壬寅年 丁未月 庚午日\n宜 补垣 塞穴 结网 入殓 除服 成服 移柩 安葬\n启钻 馀事勿取\n忌 诸事不宜\n"
                                    "冲鼠(甲子) 煞北 值神天牢\n初伏第1天\n入梅第35天")},
        TAlmanacCase{"BeforeLiChun", Day(2026, 2, 3),
                     QStringLiteral("乙巳年 己丑月 戊申日\n宜 沐浴 开仓 出货财 开市 交易 立券 纳财 栽种\n纳畜 牧养 畋猎 入殓 破土 安葬\n"
                                    "忌 祈福 嫁娶 安床 入宅 造船\n冲虎(壬寅) 煞南 值神司命\n五九第9天")}),
    [](const auto& info) { return std::string(info.param.Name); });

// The user festival is passed to show that a missing date silences the whole text, not just the
// lines worked out from the date.
TEST(DayDescription, NoDateNoText)
{
    AbmCell cell;
    cell.Date = std::nan("");
    EXPECT_TRUE(DayDescription(cell, {QStringLiteral("生日")}).isEmpty());
}

// Takes the cell by value, so a fresh CellOn result can be marked inside the table. The spoken
// name says that there is a memo but never reads out this id.
AbmCell WithMemo(AbmCell cell)
{
    cell.Hint = QStringLiteral("7");
    return cell;
}

// The phrases follow a fixed order, with the sign for a day off or a working weekend last. A
// holiday without a name adds just that sign, as on 22 December. No year is spoken, and a day
// outside the lunar tables goes without the lunar phrase.
TEST(DaySpokenName, SaysTheDayInPhrases)
{
    const THolidayInfo offDay{THolidayMark::OffDay, QStringLiteral("国庆节")};
    const struct {
        AbmCell Cell;
        QStringList UserFestivals;
        THolidayInfo Holiday;
        QString Expected;
    } cases[] = {
        {CellOn(2026, 12, 20), {}, {}, QStringLiteral("12月20日 星期日，农历冬月十二")},
        {WithMemo(CellOn(2026, 12, 22)), {}, {THolidayMark::OffDay, QString()},
         QStringLiteral("12月22日 星期二，农历冬月十四，冬至，有备忘，休")},
        // The holiday that is also the day's festival is said once.
        {CellOn(2020, 10, 1), {}, offDay, QStringLiteral("10月1日 星期四，农历八月十五，中秋，国庆节，休")},
        {CellOn(2020, 10, 3), {QStringLiteral("生日")}, offDay,
         QStringLiteral("10月3日 星期六，农历八月十七，国庆节，生日，休")},
        {CellOn(2020, 9, 27, QStringLiteral("晴")), {}, {THolidayMark::WorkingWeekend, QStringLiteral("国庆节")},
         QStringLiteral("9月27日 星期日，农历八月十一，国庆节，晴，班")},
        {CellOn(2020, 5, 23), {}, {}, QStringLiteral("5月23日 星期六，农历闰四月初一")},
        {CellOn(2101, 1, 1), {}, {}, QStringLiteral("1月1日 星期六，元旦")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaySpokenName(c.Cell, c.UserFestivals, c.Holiday).toStdString(), c.Expected.toStdString());

    AbmCell none;
    none.Date = std::nan("");
    EXPECT_TRUE(DaySpokenName(none, {}).isEmpty());
}

// The lunar year depends on the Gregorian year alone: 1 January 2026 already gets 丙午, though the
// almanac above still counts 3 February 2026 to 乙巳. From 1900 to 2100 the name is added; on either
// side the number stands alone.
TEST(YearLine, NamesTheYearAndTheLunarYearBeginningInIt)
{
    EXPECT_EQ(YearLine(Day(2026, 12, 1)), QStringLiteral("2026 丙午马年"));
    EXPECT_EQ(YearLine(Day(2026, 1, 1)), QStringLiteral("2026 丙午马年"));
    EXPECT_EQ(YearLine(Day(2025, 2, 1)), QStringLiteral("2025 乙巳蛇年"));
    EXPECT_EQ(YearLine(Day(1900, 1, 1)), QStringLiteral("1900 庚子鼠年"));
    EXPECT_EQ(YearLine(Day(2100, 12, 1)), QStringLiteral("2100 庚申猴年"));
    EXPECT_EQ(YearLine(Day(1899, 12, 1)), QStringLiteral("1899"));
    EXPECT_EQ(YearLine(Day(2101, 1, 1)), QStringLiteral("2101"));
    EXPECT_TRUE(YearLine(std::nan("")).isEmpty());
}

// The grid's tooltip names every user festival of the day, though the caption keeps only the last.
class DayTooltip : public TGridFixture {
protected:
    // Starts after the base class has built its grid, but before a test calls Init. December 2026
    // has to be in the clock's year, or the Gregorian rows wouldn't match.
    TScopedClock Clock{QDateTime(QDate(2026, 12, 1), QTime(9, 0))};
};

// Lunar 11-14 and Gregorian 12-22 are both 2026-12-22, so one cell gets two festivals; the row for
// the 23rd must stay out of its tooltip.
TEST_F(DayTooltip, NamesEveryUserFestivalOfTheDay)
{
    AddFestival(QStringLiteral("生日"), 1, QStringLiteral("11-14"));
    AddFestival(QStringLiteral("纪念日"), 0, QStringLiteral("12-22"));
    AddFestival(QStringLiteral("别的日子"), 0, QStringLiteral("12-23"));
    Grid.Init(Day(2026, 12, 1));
    Grid.Cells.SetWeather(21, QStringLiteral("晴"));
    const AbmCell cell = Cell(22);
    EXPECT_EQ(cell.Caption, QStringLiteral("纪念日"));
    const float x = cell.Rect.Left + 1;
    const float y = cell.Rect.Top + 1;
    EXPECT_EQ(Grid.DayTooltipAt(x, y).toStdString(),
              (QStringLiteral("2026年12月22日 周二 第 52 周\n农历丙午年 冬月十四\n生日\n纪念日\n冬至 12月22日 04:50\n晴\n\n")
               + DayAlmanacText(cell.Date)).toStdString());
    EXPECT_TRUE(Grid.DayTooltipAt(1, 1).isEmpty()) << "the weekday header is no day";
    EXPECT_TRUE(Grid.DayTooltipAt(-50, 400).isEmpty());

    // The same point now lies on another day: 22 December sits in column 2 of row 4, which in
    // November, starting on a Sunday, is the 24th. The tooltip has to follow the month on show.
    Grid.Init(Day(2026, 11, 1));
    EXPECT_FALSE(Grid.DayTooltipAt(x, y).contains(QStringLiteral("纪念日")));
}

} // namespace
} // namespace almanova::test
