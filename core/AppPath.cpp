/*
 * Reads and replaces the data folder through the shared file places.
 */
#include "core/AppPath.h"

#include "core/FilePlaces.h"

namespace almanova {

QString AppPath() { return FilePlaces().Data; }

void SetAppPath(const QString& directory) { SetFilePlaces(PortablePlaces(directory)); }

} // namespace almanova
