#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <utility>

class QTcpSocket;

namespace almanova {

using THttpFields = QList<std::pair<QByteArray, QByteArray>>;

// What one GET may take. Every bound holds whatever the server sends.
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
    QByteArray Header(QByteArrayView name) const;
};

// One HTTP/1.1 GET over a plain or TLS socket, run on the event loop of the thread that owns it, so
// nothing it does waits. A server that sends headers without end, a body too large or nothing at all
// is cut off by the limits; the result comes through Finished, once per started request. Cookies set
// by a redirect are sent to where it leads. The object may be deleted at any time, also from the
// slot connected to Finished (through deleteLater).
class THttpGet : public QObject {
    Q_OBJECT

public:
    // headers: sent as given after Host; Connection is always "close".
    THttpGet(QUrl url, THttpFields headers, THttpLimits limits, QObject* parent = nullptr);
    ~THttpGet() override;

    // Starts the request and returns at once. False, with nothing sent and no Finished, when the
    // address is no http or https address with a host, or a header holds a line break.
    bool Start();
    bool Running() const { return FRunning; }

signals:
    void Finished(const THttpResult& result);

private:
    enum class TStage { Head, Body, UntilClose, ChunkSize, ChunkData, ChunkEnd, Trailer };

    void Connect();
    void SendRequest();
    void ReadArrived();
    void ConnectionEnded();
    void Take(QByteArrayView data);
    bool TakeHead(QByteArrayView& data);
    bool StartBody();
    bool Redirect();
    // One line of a chunked body's framing, without its line break; false while it is incomplete.
    bool TakeLine(QByteArrayView& data, QByteArray& line);
    void Complete();
    void Fail(THttpError error);
    void Finish();
    void DropSocket();

    QUrl FUrl;
    const QUrl FOrigin;
    THttpFields FRequestHeaders;
    THttpLimits FLimits;
    QTimer FDeadline;
    QTcpSocket* FSocket = nullptr;
    bool FRunning = false;
    int FRedirects = 0;
    QMap<QByteArray, QByteArray> FCookies;

    // The reply being read.
    TStage FStage = TStage::Head;
    QByteArray FHead;
    QByteArray FBody;
    qint64 FLeft = 0; // bytes of the body or of the current chunk still to come
    qsizetype FExtraHeadBytes = 0; // interim replies' heads and the chunked trailer
    THttpResult FResult;
};

} // namespace almanova
