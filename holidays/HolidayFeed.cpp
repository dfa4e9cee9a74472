/*
 * Keeps the cached holiday files of this year and the next fresh. Start arms a timer whose handler
 * re-arms itself, lists the years to fetch and lets FetchNext request them one at a time; Finished
 * stores a reply, reloads the store, announces the year and calls FetchNext again. A failed
 * download skips its year, while a request that cannot start ends the run. FWaiting, FCurrentYear
 * and FRequest hold the run's progress, and Stop resets all three.
 */
#include "holidays/HolidayFeed.h"

#include "core/Clock.h"
#include "core/FilePlaces.h"
#include "core/PrivateFile.h"
#include "core/Text.h"
#include "holidays/HolidayStore.h"
#include "net/HttpCall.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace almanova {
namespace {

// The log line for a request that did not start (null: the source is no usable address).
QString RefusalLine(const THttpCall* request)
{
    // A null request takes the default branch, so ModuleProblem is not called on it.
    switch (request ? request->Refusal() : THttpRefusal::Address) {
    case THttpRefusal::NoTls:
        return QStringLiteral(" Err:[节假日数据来源是 https 地址, 本机没有可用的 TLS, 未下载]");
    case THttpRefusal::NoModule:
        return QStringLiteral(" Err:[网络模块不能加载 (") + request->ModuleProblem() + QStringLiteral("), 未下载]");
    default:
        return QStringLiteral(" Err:[节假日数据来源不是 http 或 https 地址, 未下载]");
    }
}

// Dates the file by the program's clock, by which its age is told; a link is dated itself, never its target.
void DateByClock(const QString& path)
{
    const qint64 ms = CurrentDateTime().toMSecsSinceEpoch();
    // Splits milliseconds into seconds and nanoseconds: a remainder of 123 ms becomes 123000000
    // ns.
    const timespec when{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    const timespec times[2] = {when, when};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

QUrl HolidayUrl(const QString& source, int year)
{
    const QString base = Trim(source);
    if (base.isEmpty())
        return {};
    // The source is a plain prefix: one ending in "data/" gives "data/2025.json", and without the
    // slash the year joins the last name. An empty result tells FetchNext that no request can be
    // made.
    const QUrl url(base + QString::number(year) + QStringLiteral(".json"), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
        return {};
    return url;
}

QList<int> HolidayYearsToFetch(const QString& dataFolder)
{
    const QDateTime now = CurrentDateTime();
    QList<int> years;
    for (const int year : {now.date().year(), now.date().year() + 1}) {
        const QString path = HolidayFilePath(dataFolder, year);
        const QFileInfo file(path);
        // A damaged cached file counts as none: the store ignores it, so it must be fetched again.
        const bool cached = file.exists() && ReadHolidayFile(path, year);
        // A file dated after now was written while the clock ran ahead: it would not age for as long.
        const qint64 age = file.lastModified().secsTo(now);
        // A file exactly at the age limit still counts as fresh.
        if (!cached || age < 0 || age > qint64(kHolidayMaxAgeDays) * 24 * 60 * 60)
            years.append(year);
    }
    return years;
}

bool ApplyHolidayReply(const QString& dataFolder, int year, const QByteArray& reply, const THolidayLog& log)
{
    QString error;
    // The reply is parsed before anything is written, so a bad one leaves the cached file and its
    // date alone, and the year stays due at the next check.
    bool applied = ParseHolidayYear(reply, year, &error).has_value();
    if (applied) {
        const QString path = HolidayFilePath(dataFolder, year);
        // Not even the folder is made in a folder this run refuses.
        applied = !WriteRefused(path) && QDir().mkpath(QFileInfo(path).absolutePath()) && ReplaceFile(path, reply);
        if (applied)
            DateByClock(path);
        else
            error = path + QStringLiteral(": 无法写入");
    }
    if (!applied && log)
        log(QStringLiteral(" Err:[节假日数据 %1 未采用: %2]").arg(year).arg(error));
    return applied;
}

THolidayFeed::THolidayFeed(THolidayStore& store, QString dataFolder, TSource source, THolidayLog log,
                           int timeoutMs, QObject* parent)
    : QObject(parent)
    , FStore(store)
    , FDataFolder(std::move(dataFolder))
    , FSource(std::move(source))
    , FLog(std::move(log))
    , FTimeoutMs(timeoutMs)
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &THolidayFeed::Timer_HolidayTimer);
}

// A zero delay runs the first check from the event loop, not inside this call.
void THolidayFeed::Start() { FTimer.start(0); }

void THolidayFeed::Stop()
{
    FTimer.stop();
    FWaiting.clear();
    DropRequest();
    FCurrentYear = 0;
}

void THolidayFeed::DropRequest()
{
    if (!FRequest)
        return;
    // Disconnected first, so a dropped request can no longer reach Finished before its deferred
    // deletion.
    FRequest->disconnect(this);
    FRequest->deleteLater();
    FRequest = nullptr;
}

void THolidayFeed::Timer_HolidayTimer()
{
    // Re-armed before the early returns, so a skipped check still leads to the next one.
    FTimer.start(DailyInterval);
    if (!IsIdle())
        return; // the last check is still running
    // Read once per run, so its years share one source; a changed setting counts from the next
    // check.
    FSourceOfRun = FSource ? FSource() : QString();
    if (Trim(FSourceOfRun).isEmpty())
        return; // fetching is off
    FWaiting = HolidayYearsToFetch(FDataFolder);
    FetchNext();
}

void THolidayFeed::FetchNext()
{
    FCurrentYear = 0;
    if (FWaiting.isEmpty())
        return;
    const int year = FWaiting.takeFirst();
    const QUrl url = HolidayUrl(FSourceOfRun, year);
    THttpLimits limits;
    limits.TimeoutMs = FTimeoutMs;
    limits.MaxBodyBytes = kMaxHolidayFileBytes;
    auto* request = url.isEmpty() ? nullptr : new THttpCall(url, {}, limits, this);
    if (!request || !request->Start()) {
        if (FLog)
            FLog(RefusalLine(request));
        delete request;
        // The remaining years share the same source, so they are given up until the next check.
        FWaiting.clear();
        return;
    }
    FRequest = request;
    connect(request, &THttpCall::Finished, this,
            [this, request](const THttpResult& result) { Finished(request, result); });
    FCurrentYear = year;
}

void THolidayFeed::Finished(THttpCall* request, const THttpResult& result)
{
    // The request is still emitting its signal here, so its deletion has to be deferred.
    request->deleteLater();
    FRequest = nullptr;
    const int year = FCurrentYear;
    if (result.Success()) {
        if (ApplyHolidayReply(FDataFolder, year, result.Body, FLog)) {
            // The store is reloaded before the signal, so listeners find the new data. A listener
            // may call Stop: FWaiting is then empty and FetchNext below ends the run.
            FStore.Reload(year);
            emit YearUpdated(year);
        }
    } else if (FLog) {
        FLog(QStringLiteral(" Err:[节假日数据 %1 下载失败: %2]").arg(year).arg(
            HolidayUrl(FSourceOfRun, year).toString(QUrl::RemoveUserInfo)));
    }
    FetchNext();
}

} // namespace almanova
