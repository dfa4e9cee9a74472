#pragma once

#include "holidays/HolidayYear.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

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

class THolidayStore;
class THttpCall;
struct THttpResult;

// Keeps the cached yearly files up to date: right after Start (the window calls it once the calendar
// is painted) and then once a day, the years HolidayYearsToFetch names are fetched one after the
// other from "<source><year>.json". A valid reply replaces the cached file and the store's year, and
// is announced; a failed or refused one is logged and changes nothing. Requests run in the background
// and are bounded in time and size, so no server can hold up the caller.
class THolidayFeed : public QObject {
    Q_OBJECT

public:
    using TSource = std::function<QString()>;

    static constexpr int DailyInterval = 24 * 60 * 60 * 1000;

    // source gives the "Source" setting at each check (empty: off); the store and the data folder are
    // the ones the grid reads. timeoutMs bounds each request.
    THolidayFeed(THolidayStore& store, QString dataFolder, TSource source, THolidayLog log, int timeoutMs,
                 QObject* parent = nullptr);

    // The first check comes as soon as control is back in the event loop, then one a day.
    void Start();
    // No further checks; a reply still on its way is dropped.
    void Stop();
    // Checks now, unless a check is still running; the daily timer calls it.
    void Timer_HolidayTimer();

    // No request in flight and none waiting.
    bool IsIdle() const { return FCurrentYear == 0; }
    // Started and stopped by the feed alone.
    const QTimer& Timer_Holiday() const { return FTimer; }

signals:
    // The store holds new days for the year.
    void YearUpdated(int year);

private:
    void FetchNext();
    void Finished(THttpCall* request, const THttpResult& result);
    // Leaves the request on its way, if any, unheard.
    void DropRequest();

    THolidayStore& FStore;
    QString FDataFolder;
    TSource FSource;
    THolidayLog FLog;
    int FTimeoutMs;
    QTimer FTimer;
    THttpCall* FRequest = nullptr;
    QList<int> FWaiting;
    QString FSourceOfRun;
    int FCurrentYear = 0; // the year on its way, 0 when none
};

} // namespace almanova
