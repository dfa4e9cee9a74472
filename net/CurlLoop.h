#pragma once

#include <QObject>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace almanova {

// One libcurl multi handle driven by the event loop of the thread that owns it: a socket notifier
// for each socket libcurl watches and one timer for its time-outs, so nothing waits.
class TCurlLoop : public QObject {
public:
    // ended: called with a transfer that has ended and how, as the last step of an event: the
    // receiver may delete this loop there.
    using TEnded = std::function<void(CURL* easy, CURLcode code)>;

    explicit TCurlLoop(TEnded ended);
    ~TCurlLoop() override;
    TCurlLoop(const TCurlLoop&) = delete;
    TCurlLoop& operator=(const TCurlLoop&) = delete;

    // False when libcurl refuses the transfer.
    bool Add(CURL* easy);
    void Remove(CURL* easy);

private:
    struct TWatch;

    static int OnSocket(CURL* easy, curl_socket_t socket, int what, void* loop, void* watch);
    static int OnTimer(CURLM* multi, long timeoutMs, void* loop);
    void Act(curl_socket_t socket, int events);

    TEnded FEnded;
    CURLM* FMulti;
    QTimer FTimer;
    std::map<curl_socket_t, std::unique_ptr<TWatch>> FWatches;
};

} // namespace almanova
