#include "monthview/DayText.h"

#include "calendar/CalendarText.h"
#include "calendar/SolarTerm.h"

namespace almanova {

QString YearLine(TDateTime month)
{
    const QDate day = DateOf(month);
    if (!day.isValid())
        return {};
    const QString year = QString::number(day.year());
    // 1 July lies after 春节 in every year, so it names the lunar year that begins in this one.
    const TDateTime midYear = EncodeDate(QDate(day.year(), 7, 1));
    const QString ganZhi = GanZhiYear(midYear);
    if (ganZhi.isEmpty())
        return year;
    return year + u' ' + ganZhi + ZodiacName(midYear) + u'年';
}

namespace {
// What the day is, besides its date: the built-in festivals, the holiday (where it is no festival of its
// own), the user festivals, the solar term, the weather. One entry a line of the description, except the
// built-in festivals, which share theirs.
struct TDayNames {
    QStringList Festivals;
    QStringList Rest;
};

TDayNames DayNames(const AbmCell& cell, const QStringList& userFestivals, const QString& holiday)
{
    TDayNames names{DayFestivals(cell.Date), {}};
    if (!holiday.isEmpty())
        names.Rest << holiday;
    for (const QString& name : userFestivals) {
        if (!name.isEmpty())
            names.Rest << name;
    }
    const QString term = SolarTermName(cell.Date);
    if (!term.isEmpty())
        names.Rest << term;
    if (!cell.Weather.isEmpty())
        names.Rest << cell.Weather;
    return names;
}
} // namespace

QString DayDescription(const AbmCell& cell, const QStringList& userFestivals, const QString& holiday)
{
    const QDate day = DateOf(cell.Date);
    if (!day.isValid())
        return {};
    // The week is the ISO week, whatever the first column of the grid.
    QStringList lines{QStringLiteral("%1年%2月%3日 %4 第 %5 周")
                          .arg(day.year())
                          .arg(day.month())
                          .arg(day.day())
                          .arg(WeekDayName(cell.Date))
                          .arg(day.weekNumber())};
    const QString lunar = LunarDateText(cell.Date);
    if (!lunar.isEmpty())
        lines << lunar;
    const TDayNames names = DayNames(cell, userFestivals, holiday);
    if (!names.Festivals.isEmpty())
        lines << names.Festivals.join(u' ');
    lines << names.Rest;
    return lines.join(u'\n');
}

QString DaySpokenName(const AbmCell& cell, const QStringList& userFestivals, const THolidayInfo& holiday)
{
    const QDate day = DateOf(cell.Date);
    if (!day.isValid())
        return {};
    // "周二" is written; "星期二" is said.
    QStringList phrases{QStringLiteral("%1月%2日 星期%3").arg(day.month()).arg(day.day()).arg(WeekDayName(cell.Date).mid(1))};
    // The lunar date without its year: "农历丙午年 冬月十四" is said "农历冬月十四".
    const QString lunar = LunarDateText(cell.Date);
    if (!lunar.isEmpty())
        phrases << QStringLiteral("农历") + lunar.section(u' ', -1);
    // The holiday's name is said once, also where it is a festival of the day as well ("国庆节").
    const QString holidayName = DayFestivals(cell.Date).contains(holiday.Name) ? QString() : holiday.Name;
    const TDayNames names = DayNames(cell, userFestivals, holidayName);
    phrases << names.Festivals << names.Rest;
    if (!cell.Hint.isEmpty())
        phrases << QStringLiteral("有备忘");
    if (holiday.Mark != THolidayMark::None)
        phrases << (holiday.Mark == THolidayMark::OffDay ? QStringLiteral("休") : QStringLiteral("班"));
    return phrases.join(u'，');
}

} // namespace almanova
