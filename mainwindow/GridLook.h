#pragma once

#include "core/AlphaColor.h"

#include <QString>

namespace almanova {

class TDateGrid;
class TSettings;

// The look of the month grid as one value: the window keeps it and puts it into the grid; the settings
// panel edits a copy and hands it back whole. Opacities 0 to 1 and ARGB colours of the lunar texts
// (NL), the weekday header (XQ), the large month number (YF) and the day numbers (GL).
struct TGridLook {
    TAlphaColor NLColor = 0;
    TAlphaColor GLColor = 0;
    TAlphaColor XQColor = 0;
    TAlphaColor YFColor = 0;
    float NLtmd = 0;
    float XQtmd = 0;
    float YFtmd = 0;
    QString BackFile; // full path, empty for none
    bool ShowHolidays = true;
    int FirstDay = 0; // 0 Sunday, 1 Monday
    bool WeekNumbers = false; // the ISO week column left of the days
};

// The look as the settings file keeps it.
TGridLook StoredLook(const TSettings& settings);
void ApplyLook(const TGridLook& look, TDateGrid& grid);

} // namespace almanova
