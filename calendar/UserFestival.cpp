/*
 * Turns a festival row into a rule once, then tests days against it by lunar key or by Gregorian
 * date.
 */
#include "calendar/UserFestival.h"

#include "calendar/CalendarText.h"
#include "calendar/Lunar.h"
#include "core/DateFormat.h"

namespace almanova {

QString LunarKey(TDateTime date) { return LunarMonthNum(date) + u'-' + LunarDayNum(date); }

TFestivalRule FestivalRule(const QString& type, const QString& monthDay, int gregorianYear)
{
    TFestivalRule rule;
    rule.Lunar = type != u"0";
    if (rule.Lunar) {
        rule.LunarMonthDay = monthDay;
        // A 30th keeps its month for the fallback key: 12-30 also gets 12-29.
        if (monthDay.size() == 5 && monthDay.endsWith(u"-30"))
            rule.LunarLastDay = monthDay.left(3) + QStringLiteral("29");
    } else {
        rule.GregorianDay = StrToDateTime(QStringLiteral("%1-").arg(gregorianYear, 4, 10, QLatin1Char('0')) + monthDay);
    }
    return rule;
}

bool FallsOn(const TFestivalRule& rule, TDateTime day, const QString& lunarKey)
{
    if (rule.Lunar) {
        // On a 29th, a next day that is lunar day 1 shows that the month has no 30th; past the
        // tables the value decodes to day 0 and does not match.
        return lunarKey == rule.LunarMonthDay
            || (!rule.LunarLastDay.isEmpty() && lunarKey == rule.LunarLastDay
                && DecodeLunar(SolarToLunar(day + 1)).Day == 1);
    }
    return rule.GregorianDay && *rule.GregorianDay == day;
}

} // namespace almanova
