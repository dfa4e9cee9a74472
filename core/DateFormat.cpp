/*
 * Turns dates into zero-padded text keys and reads such text back. Both DateTimeToStr forms build
 * on DayKey, so the stored date part is the same everywhere, and StrToDateTime reads back what
 * they write for years 1 to 9999.
 */
#include "core/DateFormat.h"

#include "core/Text.h"

#include <QRegularExpression>

namespace almanova {

QString DayKey(const QDate& date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString MonthKey(const QDate& date) { return QString::asprintf("%04d-%02d", date.year(), date.month()); }

QString YearKey(const QDate& date) { return QString::asprintf("%04d", date.year()); }

QString MonthDayKey(const QDate& date) { return QString::asprintf("%02d-%02d", date.month(), date.day()); }

QString DateTimeToStr(const QDateTime& value)
{
    const QTime time = value.time();
    // Tested to the millisecond: half a second past midnight still prints " 00:00:00".
    if (time.msecsSinceStartOfDay() == 0)
        return DayKey(value.date());
    return DayKey(value.date())
        + QString::asprintf(" %02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

QString DateTimeToStr(TDateTime value)
{
    const QDate date = DateOf(value);
    if (!date.isValid())
        return {};
    return DateTimeToStr(QDateTime(date, TimeOf(value)));
}

std::optional<TDateTime> StrToDateTime(const QString& text)
{
    // One-digit parts and missing seconds are accepted: "2024-3-5 8:03" reads as 2024-03-05
    // 08:03:00.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?: (\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const auto match = pattern.match(Trim(text));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The pattern only counts digits; "2023-02-30" is turned away here, as "24:00" is by the time
    // check below.
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (match.hasCaptured(4)) {
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.hasCaptured(6) ? match.captured(6).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    return EncodeDateTime(date, time);
}

} // namespace almanova
