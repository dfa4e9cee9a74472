#pragma once

#include <QIcon>

namespace almanova {

// The main window's small pictures, drawn as vector shapes so they are sharp at every scale; the save
// picture it shares with the notes window is platform/StockIcons.h's.
QIcon FestivalIcon();  // the festival menu entry: a flag
QIcon SettingsIcon();  // the settings menu entry: a gear
QIcon ExitIcon();      // the exit menu entry: a door with an arrow
QIcon NotesIcon();     // the notes button: a notebook
QIcon PlanIcon();      // the year plan: a calendar page

} // namespace almanova
