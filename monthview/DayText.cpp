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

// The part after separator, or alone at the start.
void AppendPart(QString& text, QStringView separator, QStringView part)
{
    if (!text.isEmpty())
        text += separator;
    text += part;
}

void AppendLine(QString& text, QStringView line) { AppendPart(text, u"\n", line); }

// What the day is, besides its date, in the order the description and the spoken name both give it:
// the built-in festivals (parted among themselves by festivalSeparator), the holiday, the user
// festivals, the solar term as given, the weather; each after separator.
void AppendDayNames(QString& text, QStringView separator, QStringView festivalSeparator, const AbmCell& cell,
                    const QStringList& userFestivals, QStringView holiday, QStringView term)
{
    const QStringList festivals = DayFestivals(cell.Date);
    if (!festivals.isEmpty())
        AppendPart(text, separator, festivals.join(festivalSeparator));
    if (!holiday.isEmpty())
        AppendPart(text, separator, holiday);
    for (const QString& name : userFestivals) {
        if (!name.isEmpty())
            AppendPart(text, separator, name);
    }
    if (!term.isEmpty())
        AppendPart(text, separator, term);
    if (!cell.Weather.isEmpty())
        AppendPart(text, separator, cell.Weather);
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
    // The week is the ISO week, whatever the first column of the grid.
    text += u" 第 ";
    AppendNumber(text, day.weekNumber());
    text += u" 周";
    const QString lunar = LunarDateText(cell.Date);
    if (!lunar.isEmpty())
        AppendLine(text, lunar);
    AppendDayNames(text, u"\n", u" ", cell, userFestivals, holiday, SolarTermMomentText(cell.Date));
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

QString DaySpokenName(const AbmCell& cell, const QStringList& userFestivals, const THolidayInfo& holiday)
{
    const QDate day = DateOf(cell.Date);
    if (!day.isValid())
        return {};
    QString text;
    AppendNumber(text, day.month());
    text += u'月';
    AppendNumber(text, day.day());
    // "周二" is written; "星期二" is said.
    text += u"日 星期";
    text += QStringView(WeekDayName(cell.Date)).mid(1);
    // The lunar date without its year: "农历丙午年 冬月十四" is said "农历冬月十四".
    const QString lunar = LunarDateText(cell.Date);
    if (!lunar.isEmpty())
        AppendPart(text, u"，", QString(QStringLiteral("农历") + lunar.section(u' ', -1)));
    // The holiday's name is said once, also where it is a festival of the day as well ("国庆节").
    const QString holidayName = DayFestivals(cell.Date).contains(holiday.Name) ? QString() : holiday.Name;
    AppendDayNames(text, u"，", u"，", cell, userFestivals, holidayName, SolarTermName(cell.Date));
    if (!cell.Hint.isEmpty())
        AppendPart(text, u"，", u"有备忘");
    if (holiday.Mark != THolidayMark::None)
        AppendPart(text, u"，", holiday.Mark == THolidayMark::OffDay ? u"休" : u"班");
    return text;
}

} // namespace almanova
