#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>

namespace almanova {

using THttpFields = QList<std::pair<QByteArray, QByteArray>>;

// How the server may ask for the user's credentials; Any takes whichever it offers.
enum class THttpAuth { Basic, Digest, Any };

// What a request sends.
struct THttpMessage {
    // GET, PUT, DELETE, OPTIONS, PROPFIND, REPORT or MKCALENDAR.
    QByteArray Method = "GET";
    QUrl Url;
    // Sent as given after Host: Depth, If-Match, If-None-Match, Content-Type, ...
    THttpFields Headers;
    // Sent with its Content-Length by every method but GET, DELETE and OPTIONS with an empty one.
    QByteArray Body;
    // Given to the server that asks for them, never put into an address, never logged. An empty
    // user sends none.
    QString User;
    QString Password;
    THttpAuth Auth = THttpAuth::Any;
    // The proxy ("http://host:port", "socks5h://host", a host), or "" for the program's (see
    // THttpCall::SetProgramProxy).
    QString Proxy;
};

// What one request may take. Every bound holds whatever the server sends.
struct THttpLimits {
    // The whole exchange: name lookup, connect, TLS handshake, every header and body byte, redirects.
    int TimeoutMs = 10000;
    // The status line and header fields of one reply, and the trailer of a chunked body.
    qsizetype MaxHeaderBytes = 64 * 1024;
    // The body as it comes over the wire and as it is after decoding.
    qsizetype MaxBodyBytes = 4 * 1024 * 1024;
    // Redirects followed; each stays within the scheme, host and port of the first address.
    int MaxRedirects = 5;
};

enum class THttpError {
    None,            // a complete reply arrived; look at its status
    Connect,         // no connection, a failed TLS handshake or a connection lost before the reply ended
    TimedOut,        // the deadline passed
    HeadersTooLarge, // the header fields passed MaxHeaderBytes
    BodyTooLarge,    // the body passed MaxBodyBytes
    Malformed,       // no HTTP/1.x reply: a bad status line, header field, length or chunk
    Redirect,        // a redirect to another origin, one without a valid Location, or too many
    Encoding,        // an unknown or damaged Content-Encoding
};

struct THttpResult {
    THttpError Error = THttpError::None;
    int Status = 0;      // of the last reply; 0 when none arrived
    THttpFields Headers; // of the last reply, in the order sent
    QByteArray Body;     // decoded from its Content-Encoding; empty unless Error is None
    QUrl Url;            // the address the last reply came from

    bool Ok() const { return Error == THttpError::None; }
    bool Success() const { return Ok() && Status >= 200 && Status < 300; }
    // The first field of that name (case-insensitive); empty when there is none.
    QByteArray Header(QByteArrayView name) const
    {
        for (const auto& [field, value] : Headers)
            if (QByteArrayView(field).compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// Why a request did not start.
enum class THttpRefusal {
    None,
    Address,  // no http or https address with a host
    Header,   // a header name is empty or a header holds a line break
    Method,   // a method not in the list above
    NoTls,    // an https address, and no TLS library on the machine
    NoModule, // the program's module with the network code cannot be loaded
};

class THttpTransfer;

// One HTTP request over a plain or TLS connection, run on the event loop of the thread that owns it,
// so nothing it does waits. A server that sends headers without end, a body too large or nothing at
// all is cut off by the limits; the result comes through Finished, once per started request. Cookies
// set by a redirect are sent to where it leads. Proxies come from http_proxy, https_proxy and no_proxy
// in the environment unless a proxy is given. The object may be deleted at any time, also from the
// slot connected to Finished (through deleteLater). The transfer work lies in the program's module,
// loaded by the first request.
class THttpCall : public QObject {
    Q_OBJECT

public:
    // The proxy of every request whose message names none; "" (the start): the one the environment's
    // http_proxy, https_proxy and no_proxy name, if any. Main thread.
    static void SetProgramProxy(QString proxy);

    // A GET of url; headers: sent as given after Host.
    THttpCall(QUrl url, THttpFields headers, THttpLimits limits, QObject* parent = nullptr);
    THttpCall(THttpMessage message, THttpLimits limits, QObject* parent = nullptr);
    ~THttpCall() override;

    // Starts the request and returns at once. False, with nothing sent and no Finished, when it
    // cannot start; Refusal says why.
    bool Start();
    bool Running() const { return FRunning; }
    THttpRefusal Refusal() const { return FRefusal; }
    // With THttpRefusal::NoModule: why the module could not be loaded.
    QString ModuleProblem() const { return FModuleProblem; }

signals:
    void Finished(const THttpResult& result);

private:
    THttpMessage FMessage;
    THttpLimits FLimits;
    std::unique_ptr<THttpTransfer> FTransfer;
    bool FRunning = false;
    THttpRefusal FRefusal = THttpRefusal::None;
    QString FModuleProblem;
};

} // namespace almanova
