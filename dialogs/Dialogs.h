#pragma once

#include <QString>

namespace almanova {

class TFrm_Set;
class TSqlLiteDB;

// The festival dialog and the notes window open on demand, one of each at a time: while a window of
// that kind is open a second request does nothing (the open one is neither raised nor focused). Each
// window frees itself when closed. stayOnTop keeps it above normal windows, as the main window is
// when it is set to stay on top. The database (and the settings file) must outlive the window.
// ShowFestivalDialog gives the dialog it opened, so that the caller can follow its changes
// (TFrm_Set::FestivalsChanged); nullptr when one was open already.
TFrm_Set* ShowFestivalDialog(TSqlLiteDB& db, bool stayOnTop = false);
void ShowNotesWindow(TSqlLiteDB& db, const QString& iniFile, bool stayOnTop = false);

} // namespace almanova
