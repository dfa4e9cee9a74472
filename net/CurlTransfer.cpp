#include "net/CurlTransfer.h"

#include "net/BodyDecode.h"

#include <algorithm>
#include <cstring>

namespace almanova {
namespace {

bool IsSecure(const QUrl& url) { return url.scheme() == QLatin1String("https"); }
int DefaultPort(const QUrl& url) { return IsSecure(url) ? 443 : 80; }

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(DefaultPort(a)) == b.port(DefaultPort(b));
}

// No credentials in an address: they would be sent in the clear and end up in logs.
bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || IsSecure(url)) && !url.host().isEmpty()
        && url.userInfo().isEmpty();
}

bool HasLineBreak(QByteArrayView text) { return text.contains('\r') || text.contains('\n'); }

bool HasTls()
{
    const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
    return version && (version->features & CURL_VERSION_SSL) != 0;
}

CURL* NewEasy()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised ? curl_easy_init() : nullptr;
}

// The methods of the web and of a calendar server.
bool IsKnownMethod(QByteArrayView method)
{
    static const QByteArrayView methods[] = {"GET", "PUT", "DELETE", "OPTIONS", "PROPFIND", "REPORT", "MKCALENDAR"};
    return std::find(std::begin(methods), std::end(methods), method) != std::end(methods);
}

bool SendsBody(const THttpMessage& message)
{
    return !message.Body.isEmpty()
        || !(message.Method == "GET" || message.Method == "DELETE" || message.Method == "OPTIONS");
}

bool HasField(const THttpFields& fields, QByteArrayView name)
{
    return std::any_of(fields.begin(), fields.end(),
                       [&](const auto& field) { return QByteArrayView(field.first).compare(name, Qt::CaseInsensitive) == 0; });
}

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// What a transfer that libcurl ended with code means, when none of our bounds stopped it.
THttpError Meaning(CURLcode code, const char* problem)
{
    switch (code) {
    case CURLE_OK:
        return THttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return THttpError::TimedOut;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: // an HTTP/0.9 reply: no status line
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return THttpError::Malformed;
    case CURLE_OUT_OF_MEMORY: // a header line longer than libcurl takes
        return THttpError::HeadersTooLarge;
    case CURLE_RECV_ERROR:
        // A chunk-size line that is no number ends the transfer the way a reset does; only the
        // message tells them apart.
        return std::strstr(problem, "chunked-encoding") ? THttpError::Malformed : THttpError::Connect;
    default:
        return THttpError::Connect;
    }
}

} // namespace

TCurlTransfer::TCurlTransfer(const THttpMessage& message, THttpLimits limits, THttpDone done)
    : FUrl(message.Url)
    , FOrigin(FUrl)
    , FLimits(limits)
    , FDone(std::move(done))
    , FDeadline(limits.TimeoutMs)
    , FEasy(NewEasy())
    , FLoop([this](CURL*, CURLcode code) { Ended(code); })
    , FHead(limits.MaxHeaderBytes)
{
}

TCurlTransfer::~TCurlTransfer()
{
    FLoop.Remove(FEasy);
    curl_easy_cleanup(FEasy);
    curl_slist_free_all(FHeaderList);
}

std::unique_ptr<THttpTransfer> TCurlTransfer::Start(const THttpMessage& message, const THttpLimits& limits, THttpDone done,
                                                    THttpRefusal& refusal)
{
    const QUrl& url = message.Url;
    const THttpFields& headers = message.Headers;
    const auto badHeader = [](const auto& field) {
        return field.first.isEmpty() || HasLineBreak(field.first) || HasLineBreak(field.second);
    };
    if (!IsWebAddress(url))
        refusal = THttpRefusal::Address;
    else if (std::any_of(headers.begin(), headers.end(), badHeader))
        refusal = THttpRefusal::Header;
    else if (!IsKnownMethod(message.Method))
        refusal = THttpRefusal::Method;
    else if (message.Proxy.contains(u'\r') || message.Proxy.contains(u'\n'))
        refusal = THttpRefusal::Address;
    else if (IsSecure(url) && !HasTls())
        refusal = THttpRefusal::NoTls;
    else
        refusal = THttpRefusal::None;
    if (refusal != THttpRefusal::None)
        return nullptr;
    auto transfer = std::make_unique<TCurlTransfer>(message, limits, std::move(done));
    if (!transfer->FEasy)
        return nullptr;
    transfer->Configure(message);
    curl_easy_setopt(transfer->FEasy, CURLOPT_ERRORBUFFER, transfer->FProblem);
    curl_easy_setopt(transfer->FEasy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(transfer->FEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(transfer->FEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one by one, each checked against the first address's origin.
    curl_easy_setopt(transfer->FEasy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(transfer->FEasy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(transfer->FEasy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Cookies live as long as the request: those a redirect sets go to where it leads.
    curl_easy_setopt(transfer->FEasy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(transfer->FEasy, CURLOPT_HEADERFUNCTION, &TCurlTransfer::OnHeader);
    curl_easy_setopt(transfer->FEasy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(transfer->FEasy, CURLOPT_WRITEFUNCTION, &TCurlTransfer::OnBody);
    curl_easy_setopt(transfer->FEasy, CURLOPT_WRITEDATA, transfer.get());
    if (!transfer->Send())
        return nullptr;
    return transfer;
}

// The method, body, header fields, credentials and proxy: set once, kept over redirects.
void TCurlTransfer::Configure(const THttpMessage& message)
{
    if (message.Method != "GET")
        curl_easy_setopt(FEasy, CURLOPT_CUSTOMREQUEST, message.Method.constData());
    if (SendsBody(message)) {
        FBodySent = message.Body;
        curl_easy_setopt(FEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(FBodySent.size()));
        curl_easy_setopt(FEasy, CURLOPT_POSTFIELDS, FBodySent.constData());
        // Not the form type libcurl gives a body of its own accord.
        if (!HasField(message.Headers, "Content-Type"))
            FHeaderList = curl_slist_append(FHeaderList, "Content-Type:");
    }
    // A server that waits for a body to be allowed costs a second per request.
    FHeaderList = curl_slist_append(FHeaderList, "Expect:");
    for (const auto& [name, value] : message.Headers)
        FHeaderList = curl_slist_append(FHeaderList, (name + ": " + value).constData());
    curl_easy_setopt(FEasy, CURLOPT_HTTPHEADER, FHeaderList);
    if (!message.User.isEmpty()) {
        curl_easy_setopt(FEasy, CURLOPT_USERNAME, message.User.toUtf8().constData());
        curl_easy_setopt(FEasy, CURLOPT_PASSWORD, message.Password.toUtf8().constData());
        const unsigned long auth = message.Auth == THttpAuth::Basic ? CURLAUTH_BASIC
            : message.Auth == THttpAuth::Digest                     ? CURLAUTH_DIGEST
                                                                    : CURLAUTH_BASIC | CURLAUTH_DIGEST;
        curl_easy_setopt(FEasy, CURLOPT_HTTPAUTH, auth);
    }
    if (!message.Proxy.isEmpty())
        curl_easy_setopt(FEasy, CURLOPT_PROXY, message.Proxy.toUtf8().constData());
}

// Sends the request to FUrl, within what is left of the one deadline.
bool TCurlTransfer::Send()
{
    FHead = TReplyHead(FLimits.MaxHeaderBytes);
    FBody.clear();
    FResult = THttpResult();
    FResult.Url = FUrl;
    const long left = std::max<long>(1, static_cast<long>(FDeadline.remainingTime()));
    curl_easy_setopt(FEasy, CURLOPT_URL, FUrl.toEncoded().constData());
    curl_easy_setopt(FEasy, CURLOPT_TIMEOUT_MS, left);
    curl_easy_setopt(FEasy, CURLOPT_CONNECTTIMEOUT_MS, left);
    return FLoop.Add(FEasy);
}

size_t TCurlTransfer::OnHeader(char* data, size_t size, size_t count, void* transferPointer)
{
    auto* transfer = static_cast<TCurlTransfer*>(transferPointer);
    const size_t bytes = size * count;
    return transfer->TakeHeadLine(QByteArrayView(data, static_cast<qsizetype>(bytes))) ? bytes : 0;
}

bool TCurlTransfer::TakeHeadLine(QByteArrayView line)
{
    switch (FHead.Take(line)) {
    case TReplyHead::TLine::More:
        return true;
    case TReplyHead::TLine::TooLarge:
        FStopped = THttpError::HeadersTooLarge;
        return false;
    case TReplyHead::TLine::Malformed:
        FStopped = THttpError::Malformed;
        return false;
    case TReplyHead::TLine::HeadEnded:
        break;
    }
    if (FHead.Status() < 200) // 100 Continue and the like: the real reply follows
        return true;
    // A new reply: the one before it was answered by libcurl itself (an authentication round).
    FBody.clear();
    FResult.Status = FHead.Status();
    FResult.Headers = FHead.Fields();
    const std::optional<std::optional<qint64>> framing = FHead.Framing();
    if (!framing) {
        FStopped = THttpError::Malformed;
        return false;
    }
    if (framing->value_or(0) > FLimits.MaxBodyBytes) {
        FStopped = THttpError::BodyTooLarge;
        return false;
    }
    return true;
}

size_t TCurlTransfer::OnBody(char* data, size_t size, size_t count, void* transferPointer)
{
    auto* transfer = static_cast<TCurlTransfer*>(transferPointer);
    const size_t bytes = size * count;
    if (transfer->FBody.size() + static_cast<qsizetype>(bytes) > transfer->FLimits.MaxBodyBytes) {
        transfer->FStopped = THttpError::BodyTooLarge;
        return 0;
    }
    transfer->FBody.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

void TCurlTransfer::Ended(CURLcode code)
{
    const THttpError error = FStopped != THttpError::None ? FStopped : Meaning(code, FProblem);
    if (error == THttpError::Malformed && FStopped == THttpError::None) {
        // libcurl refused the framing of a head whose status line it took, as ReplyHead would.
        long status = 0;
        curl_easy_getinfo(FEasy, CURLINFO_RESPONSE_CODE, &status);
        FResult.Status = static_cast<int>(status);
    }
    if (error != THttpError::None) {
        Fail(error);
        return;
    }
    if (IsRedirect(FResult.Status)) {
        if (!Redirect())
            Fail(THttpError::Redirect);
        return;
    }
    std::optional<QByteArray> body = DecodeBody(FBody, FResult.Header("Content-Encoding"), FLimits.MaxBodyBytes);
    FBody.clear();
    if (!body) {
        Fail(THttpError::Encoding);
        return;
    }
    FResult.Body = std::move(*body);
    Finish();
}

// Only within the first address's origin: another host would get around the caller's host check.
bool TCurlTransfer::Redirect()
{
    char* location = nullptr;
    curl_easy_getinfo(FEasy, CURLINFO_REDIRECT_URL, &location);
    const QUrl next = location ? QUrl::fromEncoded(location, QUrl::StrictMode) : QUrl();
    if (!IsWebAddress(next) || !SameOrigin(next, FOrigin) || FRedirects >= FLimits.MaxRedirects)
        return false;
    ++FRedirects;
    FLoop.Remove(FEasy);
    if (FResult.Status == 303) { // see other: fetched, whatever was sent
        curl_easy_setopt(FEasy, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(FEasy, CURLOPT_HTTPGET, 1L);
    }
    FUrl = next.adjusted(QUrl::RemoveFragment);
    return Send();
}

void TCurlTransfer::Fail(THttpError error)
{
    FResult.Error = error;
    FResult.Body.clear();
    FBody.clear();
    Finish();
}

void TCurlTransfer::Finish()
{
    FLoop.Remove(FEasy);
    const THttpResult result = std::move(FResult);
    // Last, and from the stack: the receiver may delete this.
    const THttpDone done = std::move(FDone);
    done(result);
}

} // namespace almanova
