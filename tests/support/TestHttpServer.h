#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <utility>

namespace almanova::test {

using THttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as it came over the wire.
struct THttpRequest {
    QByteArray Line; // "GET /path HTTP/1.1"
    QByteArray Method;
    QByteArray Target;
    THttpHeaders Headers; // in the order sent
    QByteArray Body;      // as long as its Content-Length says

    // The value of the first header of that name (case-insensitive), empty when there is none.
    QByteArray Header(const QByteArray& name) const;
};

// What the server does with a request. Every answer carries "Connection: close" and the server
// closes the connection once the body is out.
struct THttpResponse {
    int Status = 200;
    THttpHeaders Headers;
    QByteArray Body; // sent whole, with Content-Length
    // Instead of Body: this many filler bytes, written in pieces of StreamPiece bytes, each once the
    // previous one has left, after StreamPauseMs. Content-Length only when StreamDeclaresLength.
    qint64 StreamBytes = 0;
    qint64 StreamPiece = 64 * 1024;
    int StreamPauseMs = 0;
    bool StreamDeclaresLength = true;
    // Read the request and never answer.
    bool Silent = false;
    // Read the request and answer it only when ReleaseHeld is called: a reply on its way.
    bool Held = false;
    // Body is the whole answer, status line and head included, written as it stands.
    bool Raw = false;
    // Instead of an answer: the status line, then header lines without end, in pieces of StreamPiece
    // bytes (counted as body bytes sent).
    bool EndlessHeaders = false;
};

// A small HTTP/1.1 server on 127.0.0.1 for client tests, running on the test's event loop.
class TTestHttpServer : public QObject {
    Q_OBJECT
public:
    using THandler = std::function<THttpResponse(const THttpRequest&)>;

    // Listens on a free port; the handler answers every request.
    explicit TTestHttpServer(THandler handler);

    bool IsListening() const { return FServer.isListening(); }
    quint16 Port() const { return FServer.serverPort(); }
    // "127.0.0.1:<port>"
    QString HostAndPort() const;
    const QList<THttpRequest>& Requests() const { return FRequests; }
    // Body bytes handed to the sockets so far, over all connections.
    qint64 BodyBytesSent() const { return FBodyBytesSent; }

    static THttpResponse Page(const QByteArray& body, const THttpHeaders& headers = {});
    // Answers the held requests whose connection is still open; the number answered.
    int ReleaseHeld();

signals:
    void RequestReceived();

private:
    void Accept();
    void Answer(QTcpSocket* socket, const THttpResponse& response);
    void Stream(QTcpSocket* socket, THttpResponse response, qint64 left);
    // Runs next once the socket has passed everything written on.
    static void WhenWritten(QTcpSocket* socket, std::function<void()> next);

    THandler FHandler;
    QTcpServer FServer;
    QList<std::pair<QPointer<QTcpSocket>, THttpResponse>> FHeld;
    QList<THttpRequest> FRequests;
    qint64 FBodyBytesSent = 0;
};

// A port on 127.0.0.1 that nothing listens on, so a connection to it is refused.
quint16 ClosedPort();

} // namespace almanova::test
