#include "app/OnlinePlugin.h"

#include "ical/CalendarWriter.h"
#include "net/CurlGet.h"

namespace almanova {

std::unique_ptr<THttpTransfer> TOnlinePlugin::StartHttp(const QUrl& url, const THttpFields& headers,
                                                        const THttpLimits& limits, THttpDone done,
                                                        THttpRefusal& refusal)
{
    return TCurlGet::Start(url, headers, limits, std::move(done), refusal);
}

TCalendarFile TOnlinePlugin::CalendarText(const TCalendarContent& content, int firstYear, int lastYear,
                                          const QDateTime& stamp)
{
    return almanova::CalendarText(content, firstYear, lastYear, stamp);
}

} // namespace almanova
