/*
 * Pulls the daily descriptions out of a forecast page's HTML by plain substring search, then pairs
 * them by list position with consecutive dates.
 */
#include "weather/WeatherPage.h"

#include <algorithm>

namespace almanova {
namespace {
constexpr QStringView DayMarker = u"<li class=\"sky skyid";
constexpr QStringView DescriptionMarker = u"<p title=\"";
} // namespace

QStringList ParseWeatherEntries(const QString& page)
{
    // Every search starts where the previous one stopped, so the page is read once whatever its size.
    QStringList entries;
    qsizetype day = page.indexOf(DayMarker);
    while (day >= 0 && entries.size() < MaxWeatherEntries) {
        const qsizetype title = page.indexOf(DescriptionMarker, day + DayMarker.size());
        if (title < 0)
            break;
        const qsizetype start = title + DescriptionMarker.size();
        const qsizetype quote = page.indexOf(u'"', start);
        entries.append(quote < 0 ? QString() : page.mid(start, quote - start));
        // Resuming from start works even when quote is -1. In that case the loop ends here,
        // because DayMarker itself contains a double quote and so cannot occur in the rest.
        day = page.indexOf(DayMarker, start);
    }
    return entries;
}

QVector<std::pair<QDate, QString>> WeatherByDate(const QStringList& entries, const QDate& today)
{
    QVector<std::pair<QDate, QString>> days;
    if (!today.isValid())
        return days;
    // Fewer entries give fewer days, without padding: four entries from 30 March yield 30 March to
    // 2 April.
    const qsizetype count = std::min(entries.size(), MaxWeatherEntries);
    for (qsizetype k = 0; k < count; ++k)
        days.append({today.addDays(k), entries[k]});
    return days;
}

} // namespace almanova
