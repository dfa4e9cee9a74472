#include "core/DateTime.h"

#include <cmath>

namespace almanova {
namespace {
constexpr qint64 JulianDayOfZero = 2415019; // 1899-12-30
constexpr double MsecsPerDay = 86400000.0;
// Beyond this many days QDate's Julian day arithmetic would overflow; such values are no date.
constexpr double MaxDays = 1e12;
} // namespace

QDate DateOf(TDateTime value)
{
    if (!std::isfinite(value) || std::fabs(value) > MaxDays)
        return {};
    return QDate::fromJulianDay(JulianDayOfZero + static_cast<qint64>(std::trunc(value)));
}

QTime TimeOf(TDateTime value)
{
    if (!std::isfinite(value) || std::fabs(value) > MaxDays)
        return QTime(0, 0);
    double whole = 0;
    const double fraction = std::fabs(std::modf(value, &whole));
    // Round to the millisecond so that 08:03:09 stored as a double reads back as 08:03:09.
    auto msecs = static_cast<int>(std::llround(fraction * MsecsPerDay));
    if (msecs >= 86400000)
        msecs = 86399999;
    return QTime::fromMSecsSinceStartOfDay(msecs);
}

TDateTime EncodeDate(const QDate& date)
{
    return static_cast<double>(date.toJulianDay() - JulianDayOfZero);
}

TDateTime EncodeDateTime(const QDate& date, const QTime& time)
{
    const double days = EncodeDate(date);
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / MsecsPerDay : 0.0;
    return days >= 0 ? days + fraction : days - fraction;
}

TDateTime EncodeDateTime(const QDateTime& dateTime)
{
    return EncodeDateTime(dateTime.date(), dateTime.time());
}

} // namespace almanova
