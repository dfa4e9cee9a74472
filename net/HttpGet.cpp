#include "net/HttpGet.h"

#include "core/ProgramModule.h"
#include "net/HttpTransfer.h"

#include <QTimer>

namespace almanova {

THttpGet::THttpGet(QUrl url, THttpFields headers, THttpLimits limits, QObject* parent)
    : QObject(parent)
    , FUrl(std::move(url))
    , FHeaders(std::move(headers))
    , FLimits(limits)
{
}

THttpGet::~THttpGet() = default;

bool THttpGet::Start()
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
    FRunning = true;
    FTransfer = module->StartHttp(FUrl, FHeaders, FLimits, [this](const THttpResult& result) {
        FRunning = false;
        emit Finished(result); // last: the receiver may delete this
    }, FRefusal);
    if (!FTransfer)
        FRunning = false;
    return FTransfer != nullptr;
}

} // namespace almanova
