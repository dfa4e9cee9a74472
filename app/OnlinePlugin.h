#pragma once

#include "core/ProgramModule.h"

namespace almanova {

// The program's module as a Qt plugin: the HTTP client on libcurl and the calendar file writer.
class TOnlinePlugin : public QObject, public TOnlineModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ALMANOVA_ONLINE_MODULE_IID)
    Q_INTERFACES(almanova::TOnlineModule)

public:
    std::unique_ptr<THttpTransfer> StartHttp(const THttpMessage& message, const THttpLimits& limits,
                                             std::function<void(const THttpResult&)> done,
                                             THttpRefusal& refusal) override;
    TCalendarFile CalendarText(const TCalendarContent& content, int firstYear, int lastYear,
                               const QDateTime& stamp) override;
};

} // namespace almanova
