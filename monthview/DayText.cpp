#include "monthview/DayText.h"

#include "calendar/Almanac.h"
#include "calendar/CalendarText.h"
#include "calendar/GanZhi.h"
#include "calendar/SeasonCount.h"
#include "calendar/SolarTerm.h"

#include <QStringBuilder>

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

// Decimal digits without a formatting pass: the tooltip is built on every pointer rest.
void AppendNumber(QString& text, int number)
{
    if (number >= 10)
        AppendNumber(text, number / 10);
    text += QChar(u'0' + number % 10);
}

void AppendLine(QString& text, QStringView line)
{
    if (!text.isEmpty())
        text += u'\n';
    text += line;
}

void AppendAlmanac(QString& text, TDateTime date, const TAlmanacDay& day)
{
    // One builder expression: the pieces are measured first and copied once.
    text += GanZhiName(AlmanacYearGanZhi(date)) % QStringView(u"年 ") % GanZhiName(day.MonthGanZhi) % QStringView(u"月 ")
        % GanZhiName(day.DayGanZhi) % QStringView(u"日\n宜 ") % AlmanacListText(day.YiList) % QStringView(u"\n忌 ")
        % AlmanacListText(day.JiList) % u'\n' % ClashText(day) % u' ' % EvilText(day) % QStringView(u" 值神")
        % DutyGodName(day);
    for (const TSeasonDay& season : {HeatColdDay(date), PlumRainDay(date)}) {
        if (season.Season != TSeason::None)
            AppendLine(text, SeasonDayText(season));
    }
}

} // namespace

QString DayDescription(const AbmCell& cell, const QStringList& userFestivals, const QString& holiday)
{
    const QDate day = DateOf(cell.Date);
    if (!day.isValid())
        return {};
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    QString text;
    text.reserve(320);
    AppendNumber(text, year);
    text += u'年';
    AppendNumber(text, month);
    text += u'月';
    AppendNumber(text, dayOfMonth);
    text += u"日 ";
    text += WeekDayName(cell.Date);
    const QString lunar = LunarDateText(cell.Date);
    if (!lunar.isEmpty())
        AppendLine(text, lunar);
    const QStringList festivals = DayFestivals(cell.Date);
    if (!festivals.isEmpty())
        AppendLine(text, festivals.join(u' '));
    if (!holiday.isEmpty())
        AppendLine(text, holiday);
    for (const QString& name : userFestivals) {
        if (!name.isEmpty())
            AppendLine(text, name);
    }
    const QString term = SolarTermMomentText(cell.Date);
    if (!term.isEmpty())
        AppendLine(text, term);
    if (!cell.Weather.isEmpty())
        AppendLine(text, cell.Weather);
    if (const auto almanac = AlmanacOf(cell.Date)) {
        text += u"\n\n";
        AppendAlmanac(text, cell.Date, *almanac);
    }
    return text;
}

QString DayAlmanacText(TDateTime date)
{
    const auto day = AlmanacOf(date);
    if (!day)
        return {};
    QString text;
    text.reserve(200);
    AppendAlmanac(text, date, *day);
    return text;
}

QString DayYiJiLine(TDateTime date)
{
    const auto day = AlmanacOf(date);
    if (!day)
        return {};
    return QStringView(u"宜 ") % AlmanacListWords(day->YiList).join(u' ') % QStringView(u"  忌 ")
        % AlmanacListWords(day->JiList).join(u' ');
}

} // namespace almanova
