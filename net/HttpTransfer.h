#pragma once

#include "net/HttpCall.h"

#include <functional>

namespace almanova {

// What the program's module does for THttpCall: one request in flight; deleting it ends the request
// without a result.
class THttpTransfer {
public:
    virtual ~THttpTransfer() = default;
};

// The result, once per started transfer, as the transfer's last step: the receiver may delete it.
using THttpDone = std::function<void(const THttpResult&)>;

} // namespace almanova
