/*
 * Places a day in the counted seasons by arithmetic on day numbers counted from 1900-01-01. The
 * date and the solar terms that bound a season are brought to the same count, which also yields
 * the stem and branch, so a season's start is found by stepping forward from its term. The text
 * functions then turn the resulting season and day into words.
 */
#include "calendar/SeasonCount.h"

#include "calendar/GanZhi.h"
#include "calendar/RangeDay.h"
#include "calendar/SolarTerm.h"

#include <array>

namespace almanova {
namespace {

constexpr int MangZhong = static_cast<int>(TSolarTerm::MangZhong);
constexpr int XiaZhi = static_cast<int>(TSolarTerm::XiaZhi);
constexpr int XiaoShu = static_cast<int>(TSolarTerm::XiaoShu);
constexpr int LiQiu = static_cast<int>(TSolarTerm::LiQiu);
constexpr int DongZhi = static_cast<int>(TSolarTerm::DongZhi);
constexpr int Geng = 6;  // stem 庚
constexpr int Bing = 2;  // stem 丙
constexpr int Wei = 7;   // branch 未

// Day of year of each month's first day in a common year; TermDayNumber adds the leap day from
// March on.
constexpr std::array<int, 12> MonthStarts = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The range day number (see RangeDayNumber) of a term's day; -1 outside the tables.
int TermDayNumber(int year, int term)
{
    const int day = SolarTermDay(year, term);
    if (day == 0)
        return -1;
    // Two terms to a month: 夏至 is term 11, so month 5 (June), which starts on day 151, or 152 in a
    // leap year.
    const int month = term / 2; // 0-based
    const bool leap = detail::IsGregorianLeapYear(year);
    return detail::RangeDayNumber(year, MonthStarts[static_cast<std::size_t>(month)] + (leap && month >= 2 ? 1 : 0) + day - 1);
}

int FirstStemFrom(int number, int stem)
{
    // The stem repeats every ten days, and adding 10 keeps the remainder from going negative. From
    // a day of stem 8 to stem 6 it is (6 - 8 + 10) % 10 = 8 days; a day that already has the stem
    // is returned itself.
    return number + (stem - detail::CycleOfRangeDay(number) % 10 + 10) % 10;
}

int FirstBranchFrom(int number, int branch)
{
    return number + (branch - detail::CycleOfRangeDay(number) % 12 + 12) % 12;
}

constexpr TSeasonDay Place(TSeason season, int day)
{
    return {season, day};
}

struct TDayNumber {
    int Year;
    int Number;
};

std::optional<TDayNumber> NumberOf(TDateTime date)
{
    const auto yearDay = detail::RangeDayOf(date);
    if (!yearDay)
        return std::nullopt;
    return TDayNumber{yearDay->Year, detail::RangeDayNumber(yearDay->Year, yearDay->Day)};
}

// Indexed by the value of TSeason, so the order must follow the enum.
const std::array<QString, 15> SeasonNames = {
    QString(), QStringLiteral("初伏"), QStringLiteral("中伏"), QStringLiteral("末伏"),
    QStringLiteral("一九"), QStringLiteral("二九"), QStringLiteral("三九"), QStringLiteral("四九"),
    QStringLiteral("五九"), QStringLiteral("六九"), QStringLiteral("七九"), QStringLiteral("八九"),
    QStringLiteral("九九"), QStringLiteral("入梅"), QStringLiteral("出梅"),
};

} // namespace

TSeasonDay HeatColdDay(TDateTime date)
{
    const auto d = NumberOf(date);
    if (!d)
        return {};
    const int n = d->Number;
    const int chuFu = FirstStemFrom(TermDayNumber(d->Year, XiaZhi), Geng) + 20;
    // Both starts are 庚 days, so the length of 中伏 between them is a multiple of ten days.
    const int moFu = FirstStemFrom(TermDayNumber(d->Year, LiQiu), Geng);
    if (n >= chuFu && n < chuFu + 10)
        return Place(TSeason::ChuFu, n - chuFu + 1);
    if (n >= chuFu + 10 && n < moFu)
        return Place(TSeason::ZhongFu, n - chuFu - 9);
    if (n >= moFu && n < moFu + 10)
        return Place(TSeason::MoFu, n - moFu + 1);
    // 数九 runs from late December into March: this year's 冬至 or last year's.
    for (const int year : {d->Year - 1, d->Year}) {
        const int dongZhi = TermDayNumber(year, DongZhi);
        // A 冬至 before the tables gives -1 and is skipped. On the 21st day after 冬至, 21 / 9 = 2
        // steps past Jiu1 give Jiu3, and 21 % 9 + 1 = 4 makes it the fourth day; this needs Jiu1
        // to Jiu9 to stay consecutive.
        if (dongZhi >= 0 && n >= dongZhi && n < dongZhi + 81)
            return Place(static_cast<TSeason>(static_cast<int>(TSeason::Jiu1) + (n - dongZhi) / 9), (n - dongZhi) % 9 + 1);
    }
    return {};
}

TSeasonDay PlumRainDay(TDateTime date)
{
    const auto d = NumberOf(date);
    if (!d)
        return {};
    const int start = FirstStemFrom(TermDayNumber(d->Year, MangZhong), Bing);
    const int end = FirstBranchFrom(TermDayNumber(d->Year, XiaoShu), Wei);
    if (d->Number == end)
        return Place(TSeason::ChuMei, 1);
    if (d->Number >= start && d->Number < end)
        return Place(TSeason::RuMei, d->Number - start + 1);
    return {};
}

QString SeasonName(TSeason season)
{
    return SeasonNames[static_cast<std::size_t>(season)];
}

QString SeasonDayText(const TSeasonDay& day)
{
    if (day.Season == TSeason::None || day.Season == TSeason::ChuMei)
        return SeasonName(day.Season);
    QString text;
    text.reserve(8);
    text += SeasonName(day.Season);
    text += u'第';
    if (day.Day >= 10)
        text += QChar(u'0' + day.Day / 10 % 10);
    text += QChar(u'0' + day.Day % 10);
    text += u'天';
    return text;
}

QString SeasonStartName(TDateTime date)
{
    for (const TSeasonDay& day : {HeatColdDay(date), PlumRainDay(date)}) {
        if (day.Season != TSeason::None && day.Day == 1)
            return SeasonName(day.Season);
    }
    return {};
}

} // namespace almanova
