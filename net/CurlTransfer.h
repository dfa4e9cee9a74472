#pragma once

#include "net/CurlLoop.h"
#include "net/HttpTransfer.h"
#include "net/ReplyHead.h"

#include <QDeadlineTimer>

namespace almanova {

// The request itself, in the program's module: libcurl on the event loop of the calling thread,
// every bound of THttpLimits held as its options or by its callbacks. See THttpCall for what it
// promises.
class TCurlTransfer : public THttpTransfer {
public:
    TCurlTransfer(const THttpMessage& message, THttpLimits limits, THttpDone done);
    ~TCurlTransfer() override;
    TCurlTransfer(const TCurlTransfer&) = delete;
    TCurlTransfer& operator=(const TCurlTransfer&) = delete;

    // Null, with refusal set, when the request cannot start.
    static std::unique_ptr<THttpTransfer> Start(const THttpMessage& message, const THttpLimits& limits, THttpDone done,
                                                THttpRefusal& refusal);

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* get);
    static size_t OnBody(char* data, size_t size, size_t count, void* get);
    void Configure(const THttpMessage& message);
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
    QByteArray FBodySent; // libcurl sends it from here, also again to a server that asked for credentials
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
