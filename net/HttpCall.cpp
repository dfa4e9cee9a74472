#include "net/HttpCall.h"

#include "core/ProgramModule.h"
#include "net/HttpTransfer.h"

#include <QTimer>

namespace almanova {

namespace {
QString ProgramProxy;

THttpMessage Get(QUrl url, THttpFields headers)
{
    THttpMessage message;
    message.Url = std::move(url);
    message.Headers = std::move(headers);
    return message;
}
} // namespace

void THttpCall::SetProgramProxy(QString proxy) { ProgramProxy = std::move(proxy); }

THttpCall::THttpCall(QUrl url, THttpFields headers, THttpLimits limits, QObject* parent)
    : THttpCall(Get(std::move(url), std::move(headers)), limits, parent)
{
}

THttpCall::THttpCall(THttpMessage message, THttpLimits limits, QObject* parent)
    : QObject(parent)
    , FMessage(std::move(message))
    , FLimits(limits)
{
}

THttpCall::~THttpCall() = default;

bool THttpCall::Start()
{
    if (FRunning)
        return false;
    TOnlineModule* module = ProgramModule(FModuleProblem);
    if (!module) {
        FRefusal = THttpRefusal::NoModule;
        return false;
    }
    // A transfer that has ended goes at the event loop's next turn: this may run inside its report,
    // which still has to return through the transfer's own code.
    if (FTransfer)
        QTimer::singleShot(0, this, [ended = std::shared_ptr<THttpTransfer>(std::move(FTransfer))] {});
    THttpMessage message = FMessage;
    if (message.Proxy.isEmpty())
        message.Proxy = ProgramProxy;
    FRunning = true;
    FTransfer = module->StartHttp(message, FLimits, [this](const THttpResult& result) {
        FRunning = false;
        emit Finished(result); // last: the receiver may delete this
    }, FRefusal);
    if (!FTransfer)
        FRunning = false;
    return FTransfer != nullptr;
}

} // namespace almanova
