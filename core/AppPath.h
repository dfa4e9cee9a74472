#pragma once

#include <QString>

namespace almanova {

// The program's directory with a trailing "/": where the settings file, the database, the log and the
// weather pictures live. It is the executable's directory unless the data module was given another one.
QString AppPath();
void SetAppPath(const QString& directory);

} // namespace almanova
