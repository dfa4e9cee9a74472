#pragma once

#include "net/CurlLoop.h"
#include "net/HttpTransfer.h"
#include "net/ReplyHead.h"

#include <QDeadlineTimer>

namespace almanova {

// The request itself, in the program's module: libcurl on the event loop of the calling thread,
// every bound of THttpLimits held as its options or by its callbacks. See THttpGet for what it
// promises.
class TCurlGet : public THttpTransfer {
public:
    TCurlGet(QUrl url, THttpFields headers, THttpLimits limits, THttpDone done);
    ~TCurlGet() override;
    TCurlGet(const TCurlGet&) = delete;
    TCurlGet& operator=(const TCurlGet&) = delete;

    // Null, with refusal set, when the request cannot start.
    static std::unique_ptr<THttpTransfer> Start(const QUrl& url, const THttpFields& headers, const THttpLimits& limits,
                                                THttpDone done, THttpRefusal& refusal);

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* get);
    static size_t OnBody(char* data, size_t size, size_t count, void* get);
    bool Send();
    bool TakeHeadLine(QByteArrayView line);
    void Ended(CURLcode code);
    bool Redirect();
    void Fail(THttpError error);
    void Finish();

    QUrl FUrl;
    const QUrl FOrigin;
    THttpLimits FLimits;
    THttpDone FDone;
    QDeadlineTimer FDeadline;
    CURL* FEasy;
    curl_slist* FHeaderList = nullptr;
    TCurlLoop FLoop;
    int FRedirects = 0;

    // The reply being read.
    TReplyHead FHead;
    QByteArray FBody;
    THttpError FStopped = THttpError::None; // why a callback stopped the transfer
    char FProblem[CURL_ERROR_SIZE] = {};
    THttpResult FResult;
};

} // namespace almanova
