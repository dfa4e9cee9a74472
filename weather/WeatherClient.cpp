#include "weather/WeatherClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace almanova {
namespace {
constexpr char UserAgent[]
    = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36";
// Bounds what Qt holds for a reply we have not read yet, so a flood waits in the socket, not in memory.
constexpr qint64 ReadBufferBytes = 256 * 1024;
constexpr qsizetype MaxHostLength = 253;
constexpr qsizetype MaxLabelLength = 63;

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiAlnum(QChar c) { return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool AllDigits(QStringView s) { return !s.isEmpty() && std::all_of(s.begin(), s.end(), IsAsciiDigit); }

// Decimal without leading zeros, from 0 to max.
bool IsNumberUpTo(QStringView s, int max)
{
    if (!AllDigits(s) || s.size() > 5 || (s.size() > 1 && s.front() == u'0'))
        return false;
    return s.toInt() <= max;
}

bool IsHostLabel(QStringView label)
{
    return !label.isEmpty() && label.size() <= MaxLabelLength && label.front() != u'-' && label.back() != u'-'
        && std::all_of(label.begin(), label.end(), [](QChar c) { return IsAsciiAlnum(c) || c == u'-'; });
}

bool IsHost(QStringView host)
{
    if (host.isEmpty() || host.size() > MaxHostLength)
        return false;
    const QList<QStringView> labels = host.split(u'.');
    // All-numeric hosts are addresses: only the four-part dotted form is taken, not "2130706433" or "127.1".
    if (std::all_of(labels.begin(), labels.end(), AllDigits))
        return labels.size() == 4
            && std::all_of(labels.begin(), labels.end(), [](QStringView part) { return IsNumberUpTo(part, 255); });
    return std::all_of(labels.begin(), labels.end(), IsHostLabel);
}

bool IsCityCode(const QString& code)
{
    return !code.isEmpty() && code.size() <= 32 && std::all_of(code.begin(), code.end(), IsAsciiAlnum);
}

enum class TInflate { Done, Damaged, TooLarge };

TInflate Inflate(const QByteArray& input, int windowBits, qsizetype maxSize, QByteArray& output)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return TInflate::Damaged;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    output.clear();
    std::array<char, 16384> chunk;
    TInflate result = TInflate::Damaged;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        // Z_BUF_ERROR here means the input ended before the stream did: a cut-off reply.
        const int rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const qsizetype produced = static_cast<qsizetype>(chunk.size() - stream.avail_out);
        if (output.size() + produced > maxSize) {
            result = TInflate::TooLarge;
            break;
        }
        output.append(chunk.data(), produced);
        if (rc == Z_STREAM_END) {
            result = TInflate::Done;
            break;
        }
    }
    inflateEnd(&stream);
    return result;
}
} // namespace

bool IsWeatherHost(const QString& hostAndPort)
{
    const qsizetype colon = hostAndPort.indexOf(u':');
    if (colon < 0)
        return IsHost(hostAndPort);
    const QStringView port = QStringView(hostAndPort).mid(colon + 1);
    return IsHost(QStringView(hostAndPort).left(colon)) && IsNumberUpTo(port, 65535) && port.toInt() > 0;
}

std::optional<QByteArray> DecodeBody(const QByteArray& body, const QByteArray& contentEncoding, qsizetype maxSize)
{
    const QByteArray coding = contentEncoding.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return body.size() <= maxSize ? std::optional<QByteArray>(body) : std::nullopt;
    if (coding != "gzip" && coding != "x-gzip" && coding != "deflate")
        return std::nullopt;
    // 15 + 32: a zlib or gzip stream, told apart by its header; -15: a bare deflate stream.
    QByteArray output;
    TInflate result = Inflate(body, 15 + 32, maxSize, output);
    if (result == TInflate::Damaged)
        result = Inflate(body, -15, maxSize, output);
    return result == TInflate::Done ? std::optional<QByteArray>(std::move(output)) : std::nullopt;
}

TWeatherClient::TWeatherClient(int timeoutMs, QObject* parent)
    : QObject(parent)
    , FTimeoutMs(timeoutMs)
    , FManager(new QNetworkAccessManager(this))
{
}

bool TWeatherClient::Request(const QString& hostAndPort, const QString& cityCode)
{
    if (!IsWeatherHost(hostAndPort) || !IsCityCode(cityCode))
        return false;
    const QUrl url(
        QStringLiteral("http://") + hostAndPort + QStringLiteral("/weather/") + cityCode + QStringLiteral(".shtml"),
        QUrl::StrictMode);
    if (!url.isValid())
        return false;
    Start(url, MaxPageBytes, false);
    return true;
}

bool TWeatherClient::Fetch(const QUrl& url, qsizetype maxBytes)
{
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return false;
    Start(url, maxBytes, true);
    return true;
}

void TWeatherClient::Start(const QUrl& url, qsizetype maxBytes, bool bytes)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept-Charset", "utf-8");
    // A code-page number rather than a coding name, as the service's clients send it. Setting the
    // header by hand also stops Qt from inflating replies, so DecodeBody does that.
    request.setRawHeader("Accept-Encoding", "65001");
    request.setRawHeader("Accept-Language", "zh-CN");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/html"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    // Only redirects within the same scheme, host and port: another origin would get around the host check.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(FTimeoutMs);

    QNetworkReply* reply = FManager->get(request);
    reply->setReadBufferSize(ReadBufferBytes);
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(FTimeoutMs);
    TPending& pending = FPending[reply];
    pending.Deadline = deadline;
    pending.MaxBytes = maxBytes;
    pending.Bytes = bytes;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { ReadArrived(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Finish(reply); });
}

bool TWeatherClient::TakeArrived(QNetworkReply* reply, TPending& pending)
{
    // One byte past the limit is enough to know the page is too large.
    if (!pending.TooLarge) {
        pending.Body.append(reply->read(pending.MaxBytes + 1 - pending.Body.size()));
        pending.TooLarge = pending.Body.size() > pending.MaxBytes;
    }
    return !pending.TooLarge;
}

void TWeatherClient::ReadArrived(QNetworkReply* reply)
{
    const auto it = FPending.find(reply);
    if (it != FPending.end() && !TakeArrived(reply, it->second))
        reply->abort(); // finishes the reply at once, through Finish
}

void TWeatherClient::Finish(QNetworkReply* reply)
{
    const auto it = FPending.find(reply);
    if (it == FPending.end())
        return;
    TakeArrived(reply, it->second);
    const TPending pending = std::move(it->second);
    FPending.erase(it);
    pending.Deadline->stop();
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<QByteArray> page;
    if (!pending.TooLarge && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        page = DecodeBody(pending.Body, reply->rawHeader("Content-Encoding"), pending.MaxBytes);
    // Last: a receiver may delete this client.
    if (page && pending.Bytes)
        emit BodyReceived(*page);
    else if (page)
        emit PageReceived(QString::fromUtf8(*page));
    else
        emit RequestFailed();
}

} // namespace almanova
