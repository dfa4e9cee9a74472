#pragma once

#include <QObject>
#include <QString>

#include <set>

namespace almanova {

// Whether a weather host setting is a host name or a dotted IPv4 address with an optional ":port",
// and nothing else: no user part, path, query, fragment or blanks can ride along into the address.
bool IsWeatherHost(const QString& hostAndPort);

class THttpCall;
struct THttpResult;

// Why a request brought no page. Reason says it in a few words, one text for each kind of failure (a
// status code is a kind of its own); Detail adds what the log needs to find the cause.
struct TWeatherFailure {
    QString Reason;
    QString Detail;
};

// Fetches the forecast page of one city. Requests run on the event loop of the thread that owns the
// client; the page, decoded as UTF-8 whatever the reply declares, arrives through PageReceived.
// A request that fails, times out, is refused, brings more than MaxPageBytes or more than
// MaxHeaderBytes of headers delivers no page. Redirects are followed only within the same scheme,
// host and port.
class TWeatherClient : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr qsizetype MaxPageBytes = 4 * 1024 * 1024;
    static constexpr qsizetype MaxHeaderBytes = 64 * 1024;

    // timeoutMs bounds the whole request, connect and headers included, so a server that trickles
    // bytes cannot hold a request open either.
    explicit TWeatherClient(int timeoutMs = DefaultTimeoutMs, QObject* parent = nullptr);

    // GETs "http://<hostAndPort>/weather/<cityCode>.shtml" and returns at once. False, with nothing
    // sent, when the host is no valid host setting, the city code is not a plain code of letters and
    // digits or the program's module cannot be loaded; Refusal then says why.
    bool Request(const QString& hostAndPort, const QString& cityCode);
    const TWeatherFailure& Refusal() const { return FRefusal; }

    // No request in flight.
    bool IsIdle() const { return FPending.empty(); }

signals:
    void PageReceived(const QString& page);
    // A started request ended without a page.
    void RequestFailed(const almanova::TWeatherFailure& failure);

private:
    void Finish(THttpCall* request, const THttpResult& result);

    int FTimeoutMs;
    std::set<THttpCall*> FPending;
    TWeatherFailure FRefusal;
};

} // namespace almanova
