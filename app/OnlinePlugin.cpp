/*
 * Passes the module interface's two calls on to the libcurl transfer and the calendar writer,
 * keeping no state of its own.
 */
#include "app/OnlinePlugin.h"

#include "ical/CalendarWriter.h"
#include "net/CurlTransfer.h"

namespace almanova {

std::unique_ptr<THttpTransfer> TOnlinePlugin::StartHttp(const THttpMessage& message, const THttpLimits& limits,
                                                        THttpDone done, THttpRefusal& refusal)
{
    return TCurlTransfer::Start(message, limits, std::move(done), refusal);
}

TCalendarFile TOnlinePlugin::CalendarText(const TCalendarContent& content, int firstYear, int lastYear,
                                          const QDateTime& stamp)
{
    // The namespace is needed: the bare name would find this member and call itself.
    return almanova::CalendarText(content, firstYear, lastYear, stamp);
}

} // namespace almanova
