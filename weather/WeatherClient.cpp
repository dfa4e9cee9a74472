/*
 * Checks a host setting and a city code, builds the page address from them and runs the GET as a
 * THttpCall owned by the client. Request either refuses at once and leaves the reason in FRefusal,
 * or records the call as pending and returns. Finish later takes the call off the pending set and
 * emits a single signal, with the page or with a failure worded by FailureOf. Callers need a
 * running event loop between the two.
 */
#include "weather/WeatherClient.h"

#include "net/HttpCall.h"

#include <QUrl>

#include <algorithm>

namespace almanova {
namespace {
constexpr char UserAgent[]
    = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36";
// The DNS limits for a name written as text and for one label of it.
constexpr qsizetype MaxHostLength = 253;
constexpr qsizetype MaxLabelLength = 63;

// Compares with ASCII bounds because QChar::isDigit also accepts the digits of other scripts.
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiAlnum(QChar c) { return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// The empty check is needed since all_of is true for an empty range.
bool AllDigits(QStringView s) { return !s.isEmpty() && std::all_of(s.begin(), s.end(), IsAsciiDigit); }

// Decimal without leading zeros, from 0 to max.
bool IsNumberUpTo(QStringView s, int max)
{
    // Five digits are enough for 65535 and cannot overflow toInt. A lone "0" passes, while "01"
    // does not.
    if (!AllDigits(s) || s.size() > 5 || (s.size() > 1 && s.front() == u'0'))
        return false;
    return s.toInt() <= max;
}

bool IsHostLabel(QStringView label)
{
    // Tests for emptiness first, as front() and back() need a character.
    return !label.isEmpty() && label.size() <= MaxLabelLength && label.front() != u'-' && label.back() != u'-'
        && std::all_of(label.begin(), label.end(), [](QChar c) { return IsAsciiAlnum(c) || c == u'-'; });
}

bool IsHost(QStringView host)
{
    if (host.isEmpty() || host.size() > MaxHostLength)
        return false;
    // Empty parts are kept, so "local..host" and "localhost." each yield an empty label, which
    // fails below.
    const QList<QStringView> labels = host.split(u'.');
    // All-numeric hosts are addresses: only the four-part dotted form is taken, not "2130706433" or "127.1".
    if (std::all_of(labels.begin(), labels.end(), AllDigits))
        return labels.size() == 4
            && std::all_of(labels.begin(), labels.end(), [](QStringView part) { return IsNumberUpTo(part, 255); });
    return std::all_of(labels.begin(), labels.end(), IsHostLabel);
}

bool IsCityCode(const QString& code)
{
    // Letters and digits alone cannot add a path step, query or fragment to the address.
    return !code.isEmpty() && code.size() <= 32 && std::all_of(code.begin(), code.end(), IsAsciiAlnum);
}

TWeatherFailure FailureOf(const THttpResult& result)
{
    const QString address = result.Url.toString(QUrl::RemoveUserInfo);
    switch (result.Error) {
    // The exchange itself went through, so the status is what made it a failure.
    case THttpError::None:
        return {QStringLiteral("天气服务器回答 %1").arg(result.Status), address};
    case THttpError::Connect:
        return {QStringLiteral("连不上天气服务器"), address};
    case THttpError::TimedOut:
        return {QStringLiteral("天气服务器未回答"), address};
    case THttpError::HeadersTooLarge:
    case THttpError::BodyTooLarge:
        return {QStringLiteral("天气网页过大"), address};
    case THttpError::Malformed:
    case THttpError::Encoding:
        return {QStringLiteral("天气回答无法读取"), address};
    case THttpError::Redirect:
        return {QStringLiteral("天气网页转到别处"), address};
    }
    // The switch has no default; an error value without a case of its own ends here.
    return {QStringLiteral("天气网页没有取到"), address};
}

} // namespace

bool IsWeatherHost(const QString& hostAndPort)
{
    // Splits at the first colon, so a second one lands in the port text and fails the digit check.
    const qsizetype colon = hostAndPort.indexOf(u':');
    if (colon < 0)
        return IsHost(hostAndPort);
    const QStringView port = QStringView(hostAndPort).mid(colon + 1);
    // IsNumberUpTo accepts 0, hence the separate test. Nothing after the colon fails as well.
    return IsHost(QStringView(hostAndPort).left(colon)) && IsNumberUpTo(port, 65535) && port.toInt() > 0;
}

TWeatherClient::TWeatherClient(int timeoutMs, QObject* parent)
    : QObject(parent)
    , FTimeoutMs(timeoutMs)
{
}

bool TWeatherClient::Request(const QString& hostAndPort, const QString& cityCode)
{
    // Set before the checks so that each early return already has its reason. A missing module
    // replaces it below, and a successful start clears it.
    FRefusal = {QStringLiteral("天气服务器地址无效"), QStringLiteral("WeatherHost=") + hostAndPort};
    if (!IsWeatherHost(hostAndPort) || !IsCityCode(cityCode))
        return false;
    // Strict mode makes QUrl reject a malformed address where the default mode would try to repair
    // it.
    const QUrl url(
        QStringLiteral("http://") + hostAndPort + QStringLiteral("/weather/") + cityCode + QStringLiteral(".shtml"),
        QUrl::StrictMode);
    if (!url.isValid())
        return false;

    const THttpFields headers = {
        {"Accept-Charset", "utf-8"},
        // A code-page number rather than a coding name, as the service's clients send it; a reply
        // compressed all the same is inflated by the GET.
        {"Accept-Encoding", "65001"},
        {"Accept-Language", "zh-CN"},
        {"Content-Type", "text/html"},
        {"User-Agent", UserAgent},
    };
    THttpLimits limits;
    limits.TimeoutMs = FTimeoutMs;
    limits.MaxHeaderBytes = MaxHeaderBytes;
    limits.MaxBodyBytes = MaxPageBytes;
    // The client is the parent, so calls still running are destroyed with it.
    auto* request = new THttpCall(url, headers, limits, this);
    // Connected before Start so that no result can be missed.
    connect(request, &THttpCall::Finished, this, [this, request](const THttpResult& result) { Finish(request, result); });
    if (!request->Start()) {
        if (request->Refusal() == THttpRefusal::NoModule)
            FRefusal = {QStringLiteral("网络模块不能加载"), request->ModuleProblem()};
        // Never entered in FPending, so IsIdle is not affected by a refused call.
        delete request;
        return false;
    }
    FRefusal = {};
    // Finish erases this entry, so it has to run after this line; otherwise the client would never
    // be idle again.
    FPending.insert(request);
    return true;
}

void TWeatherClient::Finish(THttpCall* request, const THttpResult& result)
{
    // Removed before the signals, so a receiver that asks IsIdle no longer counts this request.
    FPending.erase(request);
    // The call is still emitting Finished at this point, so it must outlive this function.
    request->deleteLater();
    // Last: a receiver may delete this client.
    if (result.Success())
        emit PageReceived(QString::fromUtf8(result.Body));
    else
        emit RequestFailed(FailureOf(result));
}

} // namespace almanova
