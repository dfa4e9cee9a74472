#pragma once

#include "holidays/HolidayYear.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace almanova {

// A cached year is fetched again once its file is older than this.
inline constexpr int kHolidayMaxAgeDays = 7;

// "<source><year>.json" when source (trimmed) is an http or https address with a host; an empty QUrl
// otherwise, which means: do not fetch (an empty source turns the feed off).
QUrl HolidayUrl(const QString& source, int year);

// The years to fetch now, from the clock in core: the current and the next year, each where no valid
// cached file exists or the cached one is more than kHolidayMaxAgeDays old.
QList<int> HolidayYearsToFetch(const QString& dataFolder);

// Takes a fetched document for `year`: a valid one replaces the cached file atomically and gives true;
// anything else (a refused document, a failed write) is logged, leaves the cached file as it was and
// gives false. After true, the store must Reload(year). The cached file is private to its owner.
bool ApplyHolidayReply(const QString& dataFolder, int year, const QByteArray& reply, const THolidayLog& log);

} // namespace almanova
