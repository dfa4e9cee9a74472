#include "calendar/CalendarText.h"

#include "calendar/Lunar.h"
#include "calendar/SeasonCount.h"
#include "calendar/SolarTerm.h"

#include <array>

namespace almanova {
namespace {

// Month 12 is 腊 (U+814A), as in the festival 腊八; the look-alike 蜡 (U+8721) means wax.
constexpr std::array<QStringView, 12> LunarMonthNames = {
    u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"冬", u"腊",
};

constexpr QStringView HeavenlyStems = u"甲乙丙丁戊己庚辛壬癸";
constexpr QStringView EarthlyBranches = u"子丑寅卯辰巳午未申酉戌亥";
constexpr QStringView Zodiac = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";

constexpr std::array<QStringView, 30> LunarDayNames = {
    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八", u"初九", u"初十",
    u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九", u"二十",
    u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十",
};

constexpr std::array<QStringView, 7> WeekDayNames = {
    u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六",
};

// A festival is keyed by month * 100 + day, so that a cell's lookup compares integers and builds no text.
struct TFestival {
    int Key;
    QStringView Name;
};

constexpr int FestivalKey(int month, int day)
{
    return month * 100 + day;
}

// 100 ("0100") stands for the last day of the twelfth month, whatever its number (29 or 30).
constexpr TFestival LunarFestivals[] = {
    {100, u"除夕"}, {101, u"春节"}, {115, u"元宵"}, {505, u"端午"}, {707, u"七夕"},
    {715, u"中元"}, {815, u"中秋"}, {909, u"重阳"}, {1208, u"腊八"}, {1224, u"小年"},
};

// The Gregorian festivals on fixed days; 2 September carries no name. 清明节 (the day of the solar term
// 清明) and 感恩节 (the fourth Thursday of November) move from year to year and are worked out below.
constexpr TFestival SolarFestivals[] = {
    {101, u"元旦"},   {214, u"情人节"}, {308, u"妇女节"}, {312, u"植树节"},
    {401, u"愚人节"}, {501, u"劳动节"}, {504, u"青年节"}, {512, u"护士节"},
    {601, u"儿童节"}, {801, u"建军节"}, {910, u"教师节"}, {1001, u"国庆节"},
    {1031, u"万圣节"}, {1225, u"圣诞节"},
};

template <std::size_t N>
QStringView FindFestival(const TFestival (&table)[N], int key)
{
    for (const TFestival& festival : table) {
        if (festival.Key == key)
            return festival.Name;
    }
    return {};
}

// The key of a text "MMDD" of four ASCII digits; -1 for anything else.
int ParseFestivalKey(QStringView text)
{
    if (text.size() != 4)
        return -1;
    int key = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        key = key * 10 + (c.unicode() - u'0');
    }
    return key;
}

QString TwoDigits(int number)
{
    return QString::number(number).rightJustified(2, u'0');
}

TLunarDate LunarOf(TDateTime date)
{
    return DecodeLunar(SolarToLunar(date));
}

// The lunar month or day number as two digits ("00" outside the table's years); no text for a value
// that is no date at all.
QString LunarNumber(TDateTime date, int TLunarDate::*part)
{
    if (!DateOf(date).isValid())
        return {};
    return TwoDigits(LunarOf(date).*part);
}

QString Concat(QStringView first, QStringView second)
{
    QString text;
    text.reserve(first.size() + second.size());
    text.append(first);
    text.append(second);
    return text;
}

QString MonthName(const TLunarDate& lunar)
{
    if (lunar.Month < 1 || lunar.Month > 12)
        return {};
    const QStringView name = LunarMonthNames[static_cast<std::size_t>(lunar.Month - 1)];
    return lunar.Leap ? Concat(u"闰", name) : Concat(name, u"月");
}

QString DayName(const TLunarDate& lunar)
{
    if (lunar.Day < 1 || lunar.Day > 30)
        return {};
    return LunarDayNames[static_cast<std::size_t>(lunar.Day - 1)].toString();
}

// The day's lunar festival. New Year's Eve, the day before 1 January of the lunar year, is listed
// under "0100", since its own day number is 29 or 30 from year to year. A leap month repeats only the
// month's number: its days hold no festival.
QStringView LunarFestivalOf(TDateTime date, const TLunarDate& lunar)
{
    if (lunar.Leap)
        return {};
    if (lunar.Month == 12 && SolarToLunar(date + 1) == 101)
        return FindFestival(LunarFestivals, FestivalKey(1, 0));
    return FindFestival(LunarFestivals, FestivalKey(lunar.Month, lunar.Day));
}

// The day's Gregorian festival: a fixed day, the fourth Thursday of November, or the day of 清明.
QStringView GregorianFestivalOf(TDateTime date, const QDate& day)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    const QStringView fixed = FindFestival(SolarFestivals, FestivalKey(month, dayOfMonth));
    if (!fixed.isEmpty())
        return fixed;
    if (month == 11 && dayOfMonth >= 22 && dayOfMonth <= 28 && day.dayOfWeek() == Qt::Thursday)
        return u"感恩节";
    if (month == 4 && SolarTermIndex(date) == static_cast<int>(TSolarTerm::QingMing))
        return u"清明节";
    return {};
}

// The lunar year a date belongs to: months 11 and 12 in January or February are the year before's,
// up to 春节. 0 outside the table's years.
int LunarYearOf(TDateTime date, const TLunarDate& lunar)
{
    if (lunar.Month == 0)
        return 0;
    const QDate day = DateOf(date);
    return day.year() - (day.month() <= 2 && lunar.Month >= 11 ? 1 : 0);
}

// Index 0 to 59 of the year in the sexagenary cycle; 1984 was 甲子, the cycle's first.
int CycleIndex(int lunarYear)
{
    return ((lunarYear - 1984) % 60 + 60) % 60;
}

} // namespace

QString LunarMonthName(TDateTime date)
{
    return MonthName(LunarOf(date));
}

QString LunarMonthNum(TDateTime date)
{
    return LunarNumber(date, &TLunarDate::Month);
}

QString LunarDayName(TDateTime date)
{
    return DayName(LunarOf(date));
}

QString LunarDayNum(TDateTime date)
{
    return LunarNumber(date, &TLunarDate::Day);
}

QString LunarCellText(TDateTime date)
{
    const QDate day = DateOf(date);
    if (!day.isValid())
        return {};
    const TLunarDate lunar = LunarOf(date);
    // A lunar festival wins over a Gregorian one on the same day, and both over a solar term.
    QStringView name = LunarFestivalOf(date, lunar);
    if (name.isEmpty())
        name = GregorianFestivalOf(date, day);
    if (!name.isEmpty())
        return name.toString();
    QString term = SolarTermName(date);
    if (!term.isEmpty())
        return term;
    QString season = SeasonStartName(date);
    if (!season.isEmpty())
        return season;
    return lunar.Day == 1 ? MonthName(lunar) : DayName(lunar);
}

QStringList DayFestivals(TDateTime date)
{
    const QDate day = DateOf(date);
    if (!day.isValid())
        return {};
    QStringList names;
    for (const QStringView name : {LunarFestivalOf(date, LunarOf(date)), GregorianFestivalOf(date, day)}) {
        if (!name.isEmpty())
            names << name.toString();
    }
    return names;
}

QString GanZhiYear(TDateTime date)
{
    const int year = LunarYearOf(date, LunarOf(date));
    if (year == 0)
        return {};
    const int index = CycleIndex(year);
    return Concat(HeavenlyStems.mid(index % 10, 1), EarthlyBranches.mid(index % 12, 1));
}

QString ZodiacName(TDateTime date)
{
    const int year = LunarYearOf(date, LunarOf(date));
    if (year == 0)
        return {};
    return Zodiac.mid(CycleIndex(year) % 12, 1).toString();
}

QString LunarDateText(TDateTime date)
{
    const TLunarDate lunar = LunarOf(date);
    const int year = LunarYearOf(date, lunar);
    if (year == 0)
        return {};
    const int index = CycleIndex(year);
    // Built in place: the day's tooltip asks for it on every pointer rest.
    QString text;
    text.reserve(12);
    text += u"农历";
    text += HeavenlyStems[index % 10];
    text += EarthlyBranches[index % 12];
    text += u"年 ";
    if (lunar.Leap)
        text += u'闰';
    // In a full date the first month is 正月; the cell keeps the short 一月.
    text += lunar.Month == 1 ? QStringView(u"正") : LunarMonthNames[static_cast<std::size_t>(lunar.Month - 1)];
    text += u'月';
    text += LunarDayNames[static_cast<std::size_t>(lunar.Day - 1)];
    return text;
}

int MonthDays(TDateTime date)
{
    return DateOf(date).daysInMonth(); // 0 for an invalid date
}

QString WeekDayName(TDateTime date)
{
    const QDate day = DateOf(date);
    if (!day.isValid())
        return {};
    // Built once, so that a call allocates nothing.
    static const std::array<QString, 7> names = [] {
        std::array<QString, 7> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = WeekDayNames[i].toString();
        return all;
    }();
    // dayOfWeek() counts Monday 1 to Sunday 7; the table starts on Sunday.
    return names[static_cast<std::size_t>(day.dayOfWeek() % 7)];
}

QString LunarFestival(QStringView key)
{
    return FindFestival(LunarFestivals, ParseFestivalKey(key)).toString();
}

QString SolarFestival(QStringView key)
{
    return FindFestival(SolarFestivals, ParseFestivalKey(key)).toString();
}

} // namespace almanova
