#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QUrl;

namespace almanova {

// Whether a weather host setting is a host name or a dotted IPv4 address with an optional ":port",
// and nothing else: no user part, path, query, fragment or blanks can ride along into the address.
bool IsWeatherHost(const QString& hostAndPort);

// A reply body decoded from its Content-Encoding: none or "identity" as it is, "gzip", "x-gzip" and
// "deflate" inflated (zlib and gzip streams, and the raw deflate some servers send). Nothing when the
// coding is unknown, the stream is damaged or cut short, or the result is longer than maxSize.
std::optional<QByteArray> DecodeBody(const QByteArray& body, const QByteArray& contentEncoding, qsizetype maxSize);

// Fetches the forecast page of one city. Requests run in the background; the page, decoded as UTF-8
// whatever the reply declares, arrives through PageReceived on the thread that owns the client.
// A request that fails, times out, is refused or brings more than MaxPageBytes delivers no page.
// Redirects are followed only within the same scheme, host and port.
class TWeatherClient : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr qsizetype MaxPageBytes = 4 * 1024 * 1024;

    // timeoutMs bounds both a stalled transfer and the whole request, so a server that trickles
    // bytes cannot hold a request open either.
    explicit TWeatherClient(int timeoutMs = DefaultTimeoutMs, QObject* parent = nullptr);

    // GETs "http://<hostAndPort>/weather/<cityCode>.shtml" and returns at once. False, with nothing
    // sent, when the host is no valid host setting or the city code is not a plain code of letters
    // and digits.
    bool Request(const QString& hostAndPort, const QString& cityCode);
    // GETs an http or https address the same way and returns at once; the body, as bytes, arrives
    // through BodyReceived when it is at most maxBytes long. False, with nothing sent, for any other
    // address.
    bool Fetch(const QUrl& url, qsizetype maxBytes);

    // No request in flight.
    bool IsIdle() const { return FPending.empty(); }

signals:
    void PageReceived(const QString& page);
    // The reply of a Fetch.
    void BodyReceived(const QByteArray& body);
    // A started request ended without a page.
    void RequestFailed();

private:
    struct TPending {
        QByteArray Body;
        QTimer* Deadline = nullptr;
        qsizetype MaxBytes = MaxPageBytes;
        bool Bytes = false; // a Fetch: the body goes out as it is
        bool TooLarge = false;
    };

    void Start(const QUrl& url, qsizetype maxBytes, bool bytes);
    // Appends what has arrived to the body; false once it is longer than MaxBytes.
    static bool TakeArrived(QNetworkReply* reply, TPending& pending);
    void ReadArrived(QNetworkReply* reply);
    void Finish(QNetworkReply* reply);

    int FTimeoutMs;
    QNetworkAccessManager* FManager;
    std::map<QNetworkReply*, TPending> FPending;
};

} // namespace almanova
