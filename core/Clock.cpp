/*
 * Answers every time query through CurrentDateTime, which prefers the fixed time over the system
 * clock.
 */
#include "core/Clock.h"

namespace almanova {
namespace {
std::optional<QDateTime>& FixedClock()
{
    // Built on first use, so the clock can be asked during static initialisation too.
    static std::optional<QDateTime> fixed;
    return fixed;
}
} // namespace

QDateTime CurrentDateTime()
{
    const auto& fixed = FixedClock();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

QDate CurrentDate() { return CurrentDateTime().date(); }

TDateTime Now() { return EncodeDateTime(CurrentDateTime()); }

TDateTime Today() { return EncodeDate(CurrentDate()); }

void SetClock(std::optional<QDateTime> fixed) { FixedClock() = std::move(fixed); }

} // namespace almanova
