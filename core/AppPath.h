#pragma once

#include <QString>

namespace almanova {

// The data folder with a trailing "/": where the database, the log and fetched files live (the
// executable's folder for a portable program; see core/FilePlaces.h for the other places).
QString AppPath();
// Makes a folder the portable place of everything: settings, data and its "pic" subfolder.
void SetAppPath(const QString& directory);

} // namespace almanova
