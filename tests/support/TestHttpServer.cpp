/*
 * Answers HTTP requests on the loopback address with what a test's handler returns, including
 * late, missing, raw or endless answers. Accept gathers a connection's bytes until the head and
 * the declared body are in, records the request and asks the handler; the answer is then held,
 * withheld or passed to Answer. Streamed answers alternate between Stream and WhenWritten until
 * the byte count is used up or the client leaves. This runs in signal and timer callbacks, so it
 * needs a running event loop.
 */
#include "tests/support/TestHttpServer.h"

#include <limits>

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace almanova::test {
namespace {
constexpr QByteArrayView HeaderEnd = "\r\n\r\n";

// Splitting at the line feed and trimming also drops the carriage return. value() yields an empty
// array for a missing part, so a broken request line leaves Method or Target empty.
THttpRequest ParseRequest(const QByteArray& head)
{
    THttpRequest request;
    const QList<QByteArray> lines = head.split('\n');
    request.Line = lines.value(0).trimmed();
    request.Method = request.Line.split(' ').value(0);
    request.Target = request.Line.split(' ').value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return request;
}

// An empty length leaves Content-Length out, and the client then learns the end of the body from
// the closed connection.
QByteArray Head(const THttpResponse& response, const QByteArray& length)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.Status) + " Test\r\nConnection: close\r\n";
    if (!length.isEmpty())
        head += "Content-Length: " + length + "\r\n";
    for (const auto& [name, value] : response.Headers)
        head += name + ": " + value + "\r\n";
    return head + "\r\n";
}
} // namespace

QByteArray THttpRequest::Header(const QByteArray& name) const
{
    const auto it = std::find_if(Headers.begin(), Headers.end(),
        [&name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    return it == Headers.end() ? QByteArray() : it->second;
}

TTestHttpServer::TTestHttpServer(THandler handler)
    : FHandler(std::move(handler))
{
    connect(&FServer, &QTcpServer::newConnection, this, &TTestHttpServer::Accept);
    FServer.listen(QHostAddress::LocalHost);
}

QString TTestHttpServer::HostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

THttpResponse TTestHttpServer::Page(const QByteArray& body, const THttpHeaders& headers)
{
    THttpResponse response;
    response.Headers = headers;
    response.Body = body;
    return response;
}

void TTestHttpServer::Accept()
{
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Owned by the slot below, so each connection keeps its own buffer and flag across reads
        // after Accept has returned.
        auto received = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received, answered] {
            received->append(socket->readAll());
            const qsizetype headEnd = received->indexOf(HeaderEnd);
            if (*answered || headEnd < 0)
                return;
            THttpRequest request = ParseRequest(received->left(headEnd));
            const qsizetype bodyStart = headEnd + HeaderEnd.size();
            const qsizetype length = request.Header("Content-Length").toLongLong();
            // A missing or unreadable Content-Length converts to 0, which makes the request
            // complete at the end of its head.
            if (received->size() - bodyStart < length)
                return;
            request.Body = received->mid(bodyStart, length);
            *answered = true;
            FRequests.append(request);
            const THttpResponse response = FHandler(FRequests.last());
            emit RequestReceived();
            if (response.Held)
                FHeld.append({socket, response});
            else if (!response.Silent)
                Answer(socket, response);
        });
    }
}

int TTestHttpServer::ReleaseHeld()
{
    int answered = 0;
    // The list is emptied first, so an entry whose connection has closed is dropped and not tried
    // again by the next call.
    for (const auto& [socket, response] : std::exchange(FHeld, {})) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            Answer(socket, response);
            ++answered;
        }
    }
    return answered;
}

void TTestHttpServer::Answer(QTcpSocket* socket, const THttpResponse& response)
{
    // The order decides when several fields are set: EndlessHeaders wins over Raw, and Raw over
    // StreamBytes.
    if (response.EndlessHeaders) {
        socket->write("HTTP/1.1 200 Test\r\n");
        Stream(socket, response, std::numeric_limits<qint64>::max());
        return;
    }
    if (response.Raw) {
        socket->write(response.Body);
        socket->disconnectFromHost();
        return;
    }
    if (response.StreamBytes <= 0) {
        socket->write(Head(response, QByteArray::number(response.Body.size())) + response.Body);
        FBodyBytesSent += response.Body.size();
        socket->disconnectFromHost();
        return;
    }
    socket->write(
        Head(response, response.StreamDeclaresLength ? QByteArray::number(response.StreamBytes) : QByteArray()));
    Stream(socket, response, response.StreamBytes);
}

// Writes the next piece once the socket has passed the previous one on, so at most one piece waits
// in the socket's buffer.
void TTestHttpServer::Stream(QTcpSocket* socket, THttpResponse response, qint64 left)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (left <= 0) {
        socket->disconnectFromHost();
        return;
    }
    // With 150 bytes left and pieces of 64, the writes are 64, 64 and 22.
    const qint64 size = std::min(left, response.StreamPiece);
    if (response.EndlessHeaders) {
        const QByteArray line = "X-Filler: " + QByteArray(54, 'h') + "\r\n"; // 64 bytes
        // At least one line must go out, since an empty write triggers no bytesWritten and the
        // stream would stop there.
        socket->write(line.repeated(std::max<qint64>(1, size / line.size())));
    } else {
        socket->write(QByteArray(size, 'x'));
    }
    FBodyBytesSent += size;
    const auto next = [this, socket, response, rest = left - size] {
        if (response.StreamPauseMs > 0)
            QTimer::singleShot(
                response.StreamPauseMs, socket, [this, socket, response, rest] { Stream(socket, response, rest); });
        else
            Stream(socket, response, rest);
    };
    WhenWritten(socket, next);
}

void TTestHttpServer::WhenWritten(QTcpSocket* socket, std::function<void()> next)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, next, connection] {
        if (socket->bytesToWrite() > 0)
            return;
        // Disconnected before next runs, because next may write again and register a new wait; the
        // old one would then fire too and start a second stream.
        QObject::disconnect(*connection);
        next();
    });
}

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The port is read while probe still listens; after closing, serverPort would give 0.
    return probe.serverPort(); // closed when probe goes
}

} // namespace almanova::test
