/*
 * Drives a libcurl multi handle from Qt's event loop. libcurl names the sockets to watch through
 * OnSocket and the time it wants to be woken through OnTimer; the notifiers and the timer then
 * call Act, which passes the event to libcurl and reports a finished transfer through FEnded. That
 * callback may destroy the loop, so Act must not touch a member after it.
 */
#include "net/CurlLoop.h"

#include <QSocketNotifier>

namespace almanova {

struct TCurlLoop::TWatch {
    std::unique_ptr<QSocketNotifier> Read;
    std::unique_ptr<QSocketNotifier> Write;
};

namespace {

// A notifier that goes while its own signal is being delivered is deleted later, switched off.
void Drop(std::unique_ptr<QSocketNotifier>& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier.release()->deleteLater();
}

} // namespace

TCurlLoop::TCurlLoop(TEnded ended)
    : FEnded(std::move(ended))
    , FMulti(curl_multi_init())
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
    curl_multi_setopt(FMulti, CURLMOPT_SOCKETFUNCTION, &TCurlLoop::OnSocket);
    curl_multi_setopt(FMulti, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(FMulti, CURLMOPT_TIMERFUNCTION, &TCurlLoop::OnTimer);
    curl_multi_setopt(FMulti, CURLMOPT_TIMERDATA, this);
}

TCurlLoop::~TCurlLoop()
{
    // Comes first, while FWatches is intact: libcurl may still call OnSocket as it closes its
    // connections.
    curl_multi_cleanup(FMulti);
    for (auto& [socket, watch] : FWatches) {
        Drop(watch->Read);
        Drop(watch->Write);
    }
}

bool TCurlLoop::Add(CURL* easy) { return curl_multi_add_handle(FMulti, easy) == CURLM_OK; }

void TCurlLoop::Remove(CURL* easy) { curl_multi_remove_handle(FMulti, easy); }

int TCurlLoop::OnSocket(CURL*, curl_socket_t socket, int what, void* loopPointer, void*)
{
    auto* loop = static_cast<TCurlLoop*>(loopPointer);
    std::unique_ptr<TWatch>& watch = loop->FWatches[socket];
    if (!watch)
        watch = std::make_unique<TWatch>();
    // Brings one direction in line with what libcurl wants. Going from CURL_POLL_IN to
    // CURL_POLL_INOUT keeps the Read notifier and adds a Write one.
    const auto follow = [&](std::unique_ptr<QSocketNotifier>& notifier, QSocketNotifier::Type type, bool wanted,
                            int event) {
        if (!wanted) {
            Drop(notifier);
            return;
        }
        if (notifier)
            return;
        notifier = std::make_unique<QSocketNotifier>(socket, type);
        connect(notifier.get(), &QSocketNotifier::activated, loop, [loop, socket, event] { loop->Act(socket, event); });
    };
    follow(watch->Read, QSocketNotifier::Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT, CURL_CSELECT_IN);
    follow(watch->Write, QSocketNotifier::Write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT, CURL_CSELECT_OUT);
    // CURL_POLL_REMOVE wants neither direction, so both notifiers have already gone through Drop;
    // erasing the watch with one still in it would delete it at once, perhaps during its own
    // signal.
    if (what == CURL_POLL_REMOVE)
        loop->FWatches.erase(socket);
    return 0;
}

int TCurlLoop::OnTimer(CURLM*, long timeoutMs, void* loopPointer)
{
    auto* loop = static_cast<TCurlLoop*>(loopPointer);
    // A negative timeout cancels the timer. Zero still goes through the timer, so Act runs from
    // the event loop and not inside this callback.
    if (timeoutMs < 0)
        loop->FTimer.stop();
    else
        loop->FTimer.start(static_cast<int>(timeoutMs));
    return 0;
}

void TCurlLoop::Act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(FMulti, socket, events, &running);
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(FMulti, &left)) {
        if (message->msg == CURLMSG_DONE) {
            FEnded(message->easy_handle, message->data.result); // last: may delete this
            return;
        }
    }
}

} // namespace almanova
