#include "net/CurlGet.h"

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

TCurlGet::TCurlGet(QUrl url, THttpFields headers, THttpLimits limits, THttpDone done)
    : FUrl(std::move(url))
    , FOrigin(FUrl)
    , FLimits(limits)
    , FDone(std::move(done))
    , FDeadline(limits.TimeoutMs)
    , FEasy(NewEasy())
    , FLoop([this](CURL*, CURLcode code) { Ended(code); })
    , FHead(limits.MaxHeaderBytes)
{
    // A server that waits for a body to be allowed costs a second per request.
    FHeaderList = curl_slist_append(FHeaderList, "Expect:");
    for (const auto& [name, value] : headers)
        FHeaderList = curl_slist_append(FHeaderList, (name + ": " + value).constData());
}

TCurlGet::~TCurlGet()
{
    FLoop.Remove(FEasy);
    curl_easy_cleanup(FEasy);
    curl_slist_free_all(FHeaderList);
}

std::unique_ptr<THttpTransfer> TCurlGet::Start(const QUrl& url, const THttpFields& headers,
                                               const THttpLimits& limits, THttpDone done, THttpRefusal& refusal)
{
    const auto badHeader = [](const auto& field) {
        return field.first.isEmpty() || HasLineBreak(field.first) || HasLineBreak(field.second);
    };
    if (!IsWebAddress(url))
        refusal = THttpRefusal::Address;
    else if (std::any_of(headers.begin(), headers.end(), badHeader))
        refusal = THttpRefusal::Header;
    else if (IsSecure(url) && !HasTls())
        refusal = THttpRefusal::NoTls;
    else
        refusal = THttpRefusal::None;
    if (refusal != THttpRefusal::None)
        return nullptr;
    auto get = std::make_unique<TCurlGet>(url, headers, limits, std::move(done));
    if (!get->FEasy)
        return nullptr;
    curl_easy_setopt(get->FEasy, CURLOPT_ERRORBUFFER, get->FProblem);
    curl_easy_setopt(get->FEasy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(get->FEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(get->FEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one by one, each checked against the first address's origin.
    curl_easy_setopt(get->FEasy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(get->FEasy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(get->FEasy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Cookies live as long as the request: those a redirect sets go to where it leads.
    curl_easy_setopt(get->FEasy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(get->FEasy, CURLOPT_HTTPHEADER, get->FHeaderList);
    curl_easy_setopt(get->FEasy, CURLOPT_HEADERFUNCTION, &TCurlGet::OnHeader);
    curl_easy_setopt(get->FEasy, CURLOPT_HEADERDATA, get.get());
    curl_easy_setopt(get->FEasy, CURLOPT_WRITEFUNCTION, &TCurlGet::OnBody);
    curl_easy_setopt(get->FEasy, CURLOPT_WRITEDATA, get.get());
    if (!get->Send())
        return nullptr;
    return get;
}

// Sends the request to FUrl, within what is left of the one deadline.
bool TCurlGet::Send()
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

size_t TCurlGet::OnHeader(char* data, size_t size, size_t count, void* getPointer)
{
    auto* get = static_cast<TCurlGet*>(getPointer);
    const size_t bytes = size * count;
    return get->TakeHeadLine(QByteArrayView(data, static_cast<qsizetype>(bytes))) ? bytes : 0;
}

bool TCurlGet::TakeHeadLine(QByteArrayView line)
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

size_t TCurlGet::OnBody(char* data, size_t size, size_t count, void* getPointer)
{
    auto* get = static_cast<TCurlGet*>(getPointer);
    const size_t bytes = size * count;
    if (get->FBody.size() + static_cast<qsizetype>(bytes) > get->FLimits.MaxBodyBytes) {
        get->FStopped = THttpError::BodyTooLarge;
        return 0;
    }
    get->FBody.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

void TCurlGet::Ended(CURLcode code)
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
bool TCurlGet::Redirect()
{
    char* location = nullptr;
    curl_easy_getinfo(FEasy, CURLINFO_REDIRECT_URL, &location);
    const QUrl next = location ? QUrl::fromEncoded(location, QUrl::StrictMode) : QUrl();
    if (!IsWebAddress(next) || !SameOrigin(next, FOrigin) || FRedirects >= FLimits.MaxRedirects)
        return false;
    ++FRedirects;
    FLoop.Remove(FEasy);
    FUrl = next.adjusted(QUrl::RemoveFragment);
    return Send();
}

void TCurlGet::Fail(THttpError error)
{
    FResult.Error = error;
    FResult.Body.clear();
    FBody.clear();
    Finish();
}

void TCurlGet::Finish()
{
    FLoop.Remove(FEasy);
    const THttpResult result = std::move(FResult);
    // Last, and from the stack: the receiver may delete this.
    const THttpDone done = std::move(FDone);
    done(result);
}

} // namespace almanova
