/*
 * Carries the month grid's look in two hops, from the settings into a TGridLook and from there
 * into the grid, so a new field of that struct needs a line in both functions.
 */
#include "mainwindow/GridLook.h"

#include "monthview/DateGrid.h"
#include "storage/Settings.h"

namespace almanova {

TGridLook StoredLook(const TSettings& settings)
{
    TGridLook look;
    look.NLColor = settings.Read(settings::NLColor);
    look.XQColor = settings.Read(settings::XQColor);
    look.YFColor = settings.Read(settings::YFColor);
    look.GLColor = settings.Read(settings::GLColor);
    // The settings hold opacities in tenths: a stored 8 becomes 0.8f here.
    look.XQtmd = static_cast<float>(settings.Read(settings::XQTenths) * 0.1);
    look.YFtmd = static_cast<float>(settings.Read(settings::YFTenths) * 0.1);
    look.NLtmd = static_cast<float>(settings.Read(settings::NLTenths) * 0.1);
    look.BackFile = settings.Read(settings::BackFile);
    look.ShowHolidays = settings.Read(settings::HolidayMarks);
    // The first day is optional in the settings; when it is unset the look gets 0, Sunday.
    look.FirstDay = settings.Read(settings::FirstDay).value_or(0);
    look.WeekNumbers = settings.Read(settings::WeekNumbers);
    return look;
}

void ApplyLook(const TGridLook& look, TDateGrid& grid)
{
    grid.NLColor = look.NLColor;
    grid.GLColor = look.GLColor;
    grid.XQColor = look.XQColor;
    grid.YFColor = look.YFColor;
    grid.NLtmd = look.NLtmd;
    grid.XQtmd = look.XQtmd;
    grid.YFtmd = look.YFtmd;
    grid.BackFile = look.BackFile;
    grid.ShowHolidays = look.ShowHolidays;
    grid.SetFirstDay(look.FirstDay);
    grid.SetWeekNumbers(look.WeekNumbers);
}

} // namespace almanova
