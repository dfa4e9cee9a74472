#include "calendar/CalendarText.h"

#include "calendar/Lunar.h"

#include <algorithm>
#include <array>

namespace almanova {
namespace {

// Month 12 is written 蜡 (U+8721) here, unlike the festival 腊八 (U+814A).
constexpr std::array<QStringView, 12> LunarMonthNames = {
    u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"冬", u"蜡",
};

constexpr std::array<QStringView, 30> LunarDayNames = {
    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八", u"初九", u"初十",
    u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九", u"二十",
    u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十",
};

constexpr std::array<QStringView, 7> WeekDayNames = {
    u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六",
};

struct TFestival {
    QStringView Key;
    QStringView Name;
};

// "0100" stands for the last day of the twelfth month, whatever its number (29 or 30).
constexpr TFestival LunarFestivals[] = {
    {u"0100", u"除夕"}, {u"0101", u"春节"}, {u"0115", u"元宵"}, {u"0505", u"端午"}, {u"0707", u"七夕"},
    {u"0715", u"中元"}, {u"0815", u"中秋"}, {u"0909", u"重阳"}, {u"1208", u"腊八"}, {u"1224", u"小年"},
};

// 2 September carries no name.
constexpr TFestival SolarFestivals[] = {
    {u"0101", u"元旦"},   {u"0214", u"情人节"}, {u"0308", u"妇女节"}, {u"0312", u"植树节"},
    {u"0401", u"愚人节"}, {u"0405", u"清明节"}, {u"0501", u"劳动节"}, {u"0504", u"青年节"},
    {u"0512", u"护士节"}, {u"0601", u"儿童节"}, {u"0622", u"端午节"}, {u"0801", u"建军节"},
    {u"0910", u"教师节"}, {u"1001", u"国庆节"}, {u"1031", u"万圣节"}, {u"1125", u"感恩节"},
    {u"1225", u"圣诞节"},
};

// Compares in place: QStringView's operator== is a library call, and a cell text tries 27 keys.
constexpr bool SameKey(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

template <std::size_t N>
QStringView FindFestival(const TFestival (&table)[N], QStringView key)
{
    for (const TFestival& festival : table) {
        if (SameKey(festival.Key, key))
            return festival.Name;
    }
    return {};
}

// The digits "%.2d" of a month or day number (0 to 31) at `out`.
constexpr void PutTwoDigits(char16_t* out, int number)
{
    out[0] = static_cast<char16_t>(u'0' + number / 10);
    out[1] = static_cast<char16_t>(u'0' + number % 10);
}

QString TwoDigits(int number)
{
    char16_t digits[2] = {};
    PutTwoDigits(digits, number);
    return QStringView(digits, 2).toString();
}

// A festival key "MMDD" held in place, so that looking it up allocates nothing.
class TFestivalKey {
public:
    TFestivalKey(int month, int day)
    {
        PutTwoDigits(FDigits, month);
        PutTwoDigits(FDigits + 2, day);
    }
    QStringView View() const { return QStringView(FDigits, 4); }

private:
    char16_t FDigits[4] = {};
};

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

// The key under which the day's lunar festival is listed. New Year's Eve, the day before 1 January of
// the lunar year, gets "0100", since its own day number is 29 or 30 from year to year.
TFestivalKey LunarFestivalKey(const QDate& date, const TLunarDate& lunar)
{
    if (lunar.Month == 12 && !lunar.Leap && SolarToLunar(EncodeDate(date.addDays(1))) == 101)
        return {1, 0};
    return {lunar.Month, lunar.Day};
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
    // A lunar festival wins over a Gregorian one on the same day.
    QStringView name = FindFestival(LunarFestivals, LunarFestivalKey(day, lunar).View());
    if (name.isEmpty()) {
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        day.getDate(&year, &month, &dayOfMonth);
        name = FindFestival(SolarFestivals, TFestivalKey(month, dayOfMonth).View());
    }
    if (!name.isEmpty())
        return name.toString();
    return lunar.Day == 1 ? MonthName(lunar) : DayName(lunar);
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
    // dayOfWeek() counts Monday 1 to Sunday 7; the table starts on Sunday.
    return WeekDayNames[static_cast<std::size_t>(day.dayOfWeek() % 7)].toString();
}

QString LunarFestival(QStringView key)
{
    return FindFestival(LunarFestivals, key).toString();
}

QString SolarFestival(QStringView key)
{
    return FindFestival(SolarFestivals, key).toString();
}

} // namespace almanova
