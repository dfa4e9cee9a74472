#pragma once

#include "core/DateTime.h"

#include <optional>

namespace almanova {

// The one clock of the program. Everything that asks for "now" or "today" asks here, so a test can
// fix the time for the whole process.
QDateTime CurrentDateTime();
QDate CurrentDate();
TDateTime Now();
TDateTime Today();

// Fixes the clock at a local date-time (tests only); std::nullopt returns to the system clock.
void SetClock(std::optional<QDateTime> fixed);

// Fixes the clock for one scope.
class TScopedClock {
public:
    explicit TScopedClock(const QDateTime& fixed) { SetClock(fixed); }
    ~TScopedClock() { SetClock(std::nullopt); }
    TScopedClock(const TScopedClock&) = delete;
    TScopedClock& operator=(const TScopedClock&) = delete;
};

} // namespace almanova
