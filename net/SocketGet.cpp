#include "net/SocketGet.h"

#include "net/BodyDecode.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <cctype>
#include <optional>

namespace almanova {
namespace {

// Bounds what the socket holds for us between two reads, so a flood waits in the kernel, not here.
constexpr qint64 ReadBufferBytes = 256 * 1024;
// A chunk-size line: hex digits and perhaps an extension; anything longer is no honest server.
constexpr qsizetype MaxChunkLineBytes = 1024;

bool IsSecure(const QUrl& url) { return url.scheme() == QLatin1String("https"); }
int DefaultPort(const QUrl& url) { return IsSecure(url) ? 443 : 80; }

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(DefaultPort(a)) == b.port(DefaultPort(b));
}

bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || IsSecure(url)) && !url.host().isEmpty()
        && url.userInfo().isEmpty();
}

bool HasLineBreak(QByteArrayView text) { return text.contains('\r') || text.contains('\n'); }

// A decimal number of at most 18 digits, so that it fits without overflow.
bool ParseLength(QByteArrayView text, qint64& value)
{
    if (text.isEmpty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = text.toLongLong();
    return true;
}

bool ParseChunkSize(QByteArrayView line, qint64& value)
{
    const qsizetype extension = line.indexOf(';');
    const QByteArrayView digits = (extension < 0 ? line : line.first(extension)).trimmed();
    if (digits.isEmpty() || digits.size() > 15)
        return false;
    bool ok = false;
    value = digits.toLongLong(&ok, 16);
    return ok && value >= 0 && std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The elements of every field of that name, in order, as one comma-separated list: trimmed, empty
// ones left out. Null when one of the fields names no element at all.
std::optional<QList<QByteArray>> FieldList(const THttpFields& fields, QByteArrayView name)
{
    QList<QByteArray> elements;
    for (const auto& [field, value] : fields) {
        if (QByteArrayView(field).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype before = elements.size();
        for (const QByteArray& element : value.split(',')) {
            if (!element.trimmed().isEmpty())
                elements.append(element.trimmed());
        }
        if (elements.size() == before)
            return std::nullopt;
    }
    return elements;
}

// Whether the body comes chunked; null for a Transfer-Encoding we may not take. We send no TE field,
// so the one coding a server may use is chunked, and it must be the last; "identity" changes nothing.
std::optional<bool> IsChunked(const THttpFields& fields)
{
    const std::optional<QList<QByteArray>> codings = FieldList(fields, "Transfer-Encoding");
    if (!codings)
        return std::nullopt;
    QList<QByteArray> applied;
    for (const QByteArray& coding : *codings) {
        if (coding.compare("identity", Qt::CaseInsensitive) != 0)
            applied.append(coding);
    }
    if (applied.isEmpty())
        return false;
    if (applied.size() == 1 && applied.front().compare("chunked", Qt::CaseInsensitive) == 0)
        return true;
    return std::nullopt;
}

enum class TLength { None, Given, Malformed };

// The Content-Length: repeated fields or list elements are taken when they all say the same.
TLength ContentLength(const THttpFields& fields, qint64& value)
{
    const std::optional<QList<QByteArray>> lengths = FieldList(fields, "Content-Length");
    if (!lengths)
        return TLength::Malformed;
    if (lengths->isEmpty())
        return TLength::None;
    if (!ParseLength(lengths->front(), value)
        || std::any_of(lengths->begin(), lengths->end(), [&](const QByteArray& other) { return other != lengths->front(); }))
        return TLength::Malformed;
    return TLength::Given;
}

// "HTTP/1.x NNN reason"
bool ParseStatusLine(QByteArrayView line, int& status)
{
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ')
        return false;
    const QByteArrayView code = line.sliced(9, 3);
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })
        || (line.size() > 12 && line[12] != ' '))
        return false;
    status = code.toInt();
    return status >= 100;
}

// A field line holds no control byte but tab: a bare CR in a value could end a line of a request that
// sends the value back (a cookie).
bool IsFieldLine(QByteArrayView line)
{
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

bool ParseFields(const QList<QByteArrayView>& lines, THttpFields& fields)
{
    for (const QByteArrayView line : lines) {
        if (!IsFieldLine(line))
            return false;
        if (line.startsWith(' ') || line.startsWith('\t')) { // an old-style continuation line
            if (fields.isEmpty())
                return false;
            fields.last().second += ' ' + line.trimmed().toByteArray();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.first(colon).trimmed().size() != colon)
            return false;
        fields.append({line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()});
    }
    return true;
}

QList<QByteArrayView> HeadLines(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    while (!head.isEmpty()) {
        const qsizetype end = head.indexOf('\n');
        QByteArrayView line = end < 0 ? head : head.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        head = end < 0 ? QByteArrayView() : head.sliced(end + 1);
    }
    return lines;
}

// Where the empty line that ends a head starts and how long it is, looking from `from` on.
std::pair<qsizetype, qsizetype> HeadEnd(QByteArrayView head, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 1); i < head.size(); ++i) {
        if (head[i] != '\n')
            continue;
        if (head[i - 1] == '\n')
            return {i, 1};
        if (head[i - 1] == '\r' && i >= 2 && head[i - 2] == '\n')
            return {i - 1, 2};
    }
    return {-1, 0};
}

} // namespace

TSocketGet::TSocketGet(QUrl url, THttpFields headers, THttpLimits limits, THttpDone done)
    : FUrl(std::move(url))
    , FOrigin(FUrl)
    , FRequestHeaders(std::move(headers))
    , FLimits(limits)
    , FDone(std::move(done))
{
    FDeadline.setSingleShot(true);
    connect(&FDeadline, &QTimer::timeout, this, [this] { Fail(THttpError::TimedOut); });
}

TSocketGet::~TSocketGet() { DropSocket(); }

std::unique_ptr<THttpTransfer> TSocketGet::Start(const QUrl& url, const THttpFields& headers,
                                                 const THttpLimits& limits, THttpDone done, THttpRefusal& refusal)
{
    const auto badHeader = [](const auto& field) {
        return field.first.isEmpty() || HasLineBreak(field.first) || HasLineBreak(field.second);
    };
    if (!IsWebAddress(url))
        refusal = THttpRefusal::Address;
    else if (std::any_of(headers.begin(), headers.end(), badHeader))
        refusal = THttpRefusal::Header;
    else if (IsSecure(url) && !QSslSocket::supportsSsl())
        refusal = THttpRefusal::NoTls;
    else
        refusal = THttpRefusal::None;
    if (refusal != THttpRefusal::None)
        return nullptr;
    auto get = std::make_unique<TSocketGet>(url, headers, limits, std::move(done));
    get->FRunning = true;
    get->FDeadline.start(limits.TimeoutMs);
    get->Connect();
    return get;
}

void TSocketGet::Connect()
{
    FStage = TStage::Head;
    FHead.clear();
    FBody.clear();
    FExtraHeadBytes = 0;
    FResult = THttpResult();
    FResult.Url = FUrl;
    const auto port = static_cast<quint16>(FUrl.port(DefaultPort(FUrl)));
    if (IsSecure(FUrl)) {
        auto* socket = new QSslSocket(this);
        FSocket = socket;
        connect(socket, &QSslSocket::encrypted, this, &TSocketGet::SendRequest);
        socket->connectToHostEncrypted(FUrl.host(), port);
    } else {
        FSocket = new QTcpSocket(this);
        connect(FSocket, &QTcpSocket::connected, this, &TSocketGet::SendRequest);
        FSocket->connectToHost(FUrl.host(), port);
    }
    FSocket->setReadBufferSize(ReadBufferBytes);
    connect(FSocket, &QTcpSocket::readyRead, this, &TSocketGet::ReadArrived);
    connect(FSocket, &QTcpSocket::disconnected, this, &TSocketGet::ConnectionEnded);
    connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            ConnectionEnded();
        else
            Fail(THttpError::Connect);
    });
}

void TSocketGet::SendRequest()
{
    QByteArray host = FUrl.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (FUrl.port() != -1 && FUrl.port() != DefaultPort(FUrl))
        host += ':' + QByteArray::number(FUrl.port());
    QByteArray target = FUrl.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');

    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& [name, value] : FRequestHeaders)
        request += name + ": " + value + "\r\n";
    if (!FCookies.isEmpty()) {
        QByteArrayList pairs;
        for (auto it = FCookies.cbegin(); it != FCookies.cend(); ++it)
            pairs.append(it.key() + '=' + it.value());
        request += "Cookie: " + pairs.join("; ") + "\r\n";
    }
    FSocket->write(request + "Connection: close\r\n\r\n");
}

void TSocketGet::ReadArrived()
{
    // Each pass takes what the socket holds; Take may end the request and drop the socket.
    while (FRunning && FSocket && FSocket->bytesAvailable() > 0)
        Take(FSocket->read(ReadBufferBytes));
}

void TSocketGet::ConnectionEnded()
{
    const QTcpSocket* ended = FSocket;
    ReadArrived();
    // What was still to read may have finished the request or sent it on to a redirect's new socket.
    if (!FRunning || FSocket != ended)
        return;
    if (FStage == TStage::UntilClose)
        Complete();
    else
        Fail(THttpError::Connect);
}

void TSocketGet::Take(QByteArrayView data)
{
    while (FRunning && (!data.isEmpty() || FStage == TStage::Body)) {
        switch (FStage) {
        case TStage::Head:
            // Not done: more to come, a failure, or an interim reply with the real one behind it.
            if (TakeHead(data) && !StartBody())
                return;
            break;
        case TStage::Body:
        case TStage::ChunkData: {
            if (FLeft == 0) {
                if (FStage == TStage::Body) {
                    Complete();
                    return;
                }
                FStage = TStage::ChunkEnd;
                break;
            }
            if (data.isEmpty())
                return;
            const qsizetype size = static_cast<qsizetype>(std::min<qint64>(FLeft, data.size()));
            FBody.append(data.first(size));
            data = data.sliced(size);
            FLeft -= size;
            break;
        }
        case TStage::UntilClose:
            if (FBody.size() + data.size() > FLimits.MaxBodyBytes) {
                Fail(THttpError::BodyTooLarge);
                return;
            }
            FBody.append(data);
            return;
        case TStage::ChunkSize: {
            QByteArray line;
            if (!TakeLine(data, line))
                return;
            qint64 size = 0;
            if (!ParseChunkSize(line, size)) {
                Fail(THttpError::Malformed);
                return;
            }
            if (FBody.size() + size > FLimits.MaxBodyBytes) {
                Fail(THttpError::BodyTooLarge);
                return;
            }
            FLeft = size;
            FStage = size == 0 ? TStage::Trailer : TStage::ChunkData;
            break;
        }
        case TStage::ChunkEnd: {
            QByteArray line;
            if (!TakeLine(data, line))
                return;
            if (!line.isEmpty()) {
                Fail(THttpError::Malformed);
                return;
            }
            FStage = TStage::ChunkSize;
            break;
        }
        case TStage::Trailer: {
            QByteArray line;
            if (!TakeLine(data, line))
                return;
            FExtraHeadBytes += line.size() + 2;
            if (FExtraHeadBytes > FLimits.MaxHeaderBytes) {
                Fail(THttpError::HeadersTooLarge);
                return;
            }
            if (line.isEmpty()) {
                Complete();
                return;
            }
            break;
        }
        }
    }
}

// Collects the head up to its empty line, at most MaxHeaderBytes of it, and parses it. Interim 1xx
// replies are passed over. data keeps what follows the head.
bool TSocketGet::TakeHead(QByteArrayView& data)
{
    const qsizetype searchFrom = std::max<qsizetype>(0, FHead.size() - 2);
    const qsizetype room = FLimits.MaxHeaderBytes + 2 - FHead.size();
    const qsizetype taken = std::min(room, data.size());
    FHead.append(data.first(taken));
    const auto [end, breakSize] = HeadEnd(FHead, searchFrom);
    if (end < 0) {
        if (FHead.size() > FLimits.MaxHeaderBytes)
            Fail(THttpError::HeadersTooLarge);
        data = QByteArrayView();
        return false;
    }
    // What came after the empty line goes back to the caller.
    const qsizetype headSize = end + breakSize;
    data = data.sliced(taken - (FHead.size() - headSize));
    const QList<QByteArrayView> lines = HeadLines(QByteArrayView(FHead).first(end));
    int status = 0;
    THttpFields fields;
    if (lines.isEmpty() || !ParseStatusLine(lines.first(), status) || !ParseFields(lines.mid(1), fields)) {
        Fail(THttpError::Malformed);
        return false;
    }
    FHead.clear();
    if (status < 200) { // 100 Continue and the like: the real reply follows, within the same bound
        FExtraHeadBytes += headSize;
        if (FExtraHeadBytes > FLimits.MaxHeaderBytes)
            Fail(THttpError::HeadersTooLarge);
        return false;
    }
    FResult.Status = status;
    FResult.Headers = std::move(fields);
    return true;
}

// Decides how the body is framed, from the head just read; false when the request ended here.
bool TSocketGet::StartBody()
{
    for (const auto& [name, value] : FResult.Headers) {
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray pair = value.left(value.indexOf(';'));
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            FCookies.insert(pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed());
    }
    const int status = FResult.Status;
    if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308)
        return Redirect();

    const std::optional<bool> chunked = IsChunked(FResult.Headers);
    if (!chunked) {
        Fail(THttpError::Malformed);
        return false;
    }
    if (*chunked) {
        FStage = TStage::ChunkSize;
        return true;
    }
    if (status == 204 || status == 304) {
        Complete();
        return false;
    }
    qint64 size = 0;
    switch (ContentLength(FResult.Headers, size)) {
    case TLength::None:
        FStage = TStage::UntilClose;
        return true;
    case TLength::Malformed:
        Fail(THttpError::Malformed);
        return false;
    case TLength::Given:
        break;
    }
    if (size > FLimits.MaxBodyBytes) {
        Fail(THttpError::BodyTooLarge);
        return false;
    }
    FLeft = size;
    FStage = TStage::Body;
    return true;
}

// Only within the first address's origin: another host would get around the caller's host check.
bool TSocketGet::Redirect()
{
    const QUrl next = FUrl.resolved(QUrl(QString::fromLatin1(FResult.Header("Location").trimmed()), QUrl::StrictMode));
    if (FResult.Header("Location").trimmed().isEmpty() || !IsWebAddress(next) || !SameOrigin(next, FOrigin)
        || FRedirects >= FLimits.MaxRedirects) {
        Fail(THttpError::Redirect);
        return false;
    }
    ++FRedirects;
    DropSocket();
    FUrl = next.adjusted(QUrl::RemoveFragment);
    Connect();
    return false;
}

bool TSocketGet::TakeLine(QByteArrayView& data, QByteArray& line)
{
    const qsizetype end = data.indexOf('\n');
    const qsizetype taken = end < 0 ? data.size() : end + 1;
    FHead.append(data.first(taken));
    data = data.sliced(taken);
    if (end < 0) {
        if (FHead.size() > MaxChunkLineBytes)
            Fail(THttpError::Malformed);
        return false;
    }
    line = FHead.chopped(FHead.endsWith("\r\n") ? 2 : 1);
    FHead.clear();
    return true;
}

void TSocketGet::Complete()
{
    std::optional<QByteArray> body = DecodeBody(FBody, FResult.Header("Content-Encoding"), FLimits.MaxBodyBytes);
    FBody.clear();
    if (!body) {
        Fail(THttpError::Encoding);
        return;
    }
    FResult.Body = std::move(*body);
    Finish();
}

void TSocketGet::Fail(THttpError error)
{
    if (!FRunning)
        return;
    FResult.Error = error;
    FResult.Body.clear();
    FBody.clear();
    Finish();
}

void TSocketGet::Finish()
{
    FRunning = false;
    FDeadline.stop();
    DropSocket();
    const THttpResult result = std::move(FResult);
    // Last, and from the stack: the receiver may delete this.
    const THttpDone done = std::move(FDone);
    done(result);
}

void TSocketGet::DropSocket()
{
    if (!FSocket)
        return;
    disconnect(FSocket, nullptr, this, nullptr);
    FSocket->abort();
    // Later, not now: this may run inside one of the socket's own signals.
    FSocket->deleteLater();
    FSocket = nullptr;
}

} // namespace almanova

const almanova::THttpModule* almanova_http_module()
{
    static const almanova::THttpModule module{almanova::HttpModuleVersion, &almanova::TSocketGet::Start};
    return &module;
}
