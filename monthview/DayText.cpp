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

QString DayDescription(const AbmCell& cell, const QStringList& userFestivals, const QString& holiday)
{
    const QDate day = DateOf(cell.Date);
    if (!day.isValid())
        return {};
    QStringList lines{QStringLiteral("%1年%2月%3日 %4").arg(day.year()).arg(day.month()).arg(day.day()).arg(WeekDayName(cell.Date))};
    const QString lunar = LunarDateText(cell.Date);
    if (!lunar.isEmpty())
        lines << lunar;
    const QStringList festivals = DayFestivals(cell.Date);
    if (!festivals.isEmpty())
        lines << festivals.join(u' ');
    if (!holiday.isEmpty())
        lines << holiday;
    for (const QString& name : userFestivals) {
        if (!name.isEmpty())
            lines << name;
    }
    const QString term = SolarTermName(cell.Date);
    if (!term.isEmpty())
        lines << term;
    if (!cell.Weather.isEmpty())
        lines << cell.Weather;
    return lines.join(u'\n');
}

} // namespace almanova
