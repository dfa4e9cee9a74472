#pragma once

#include "net/HttpGet.h"

#include <functional>
#include <memory>

namespace almanova {

// What the program's module does for THttpGet: one request over a socket.

// One request in flight; deleting it ends the request without a result.
class THttpTransfer {
public:
    virtual ~THttpTransfer() = default;
};

// The result, once per started transfer, as the transfer's last step: the receiver may delete it.
using THttpDone = std::function<void(const THttpResult&)>;

struct THttpModule {
    int Version;
    // Starts the GET on the calling thread's event loop. Null, with refusal set and nothing sent,
    // when it cannot start.
    std::unique_ptr<THttpTransfer> (*Start)(const QUrl& url, const THttpFields& headers, const THttpLimits& limits,
                                            THttpDone done, THttpRefusal& refusal);
};

// The version of the table above; a module that hands out another one is not used.
inline constexpr int HttpModuleVersion = 1;
// The module's entry: extern "C" const THttpModule* almanova_http_module().
inline constexpr char HttpModuleEntry[] = "almanova_http_module";

} // namespace almanova
