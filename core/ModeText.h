#pragma once

#include <QString>

namespace almanova {

// The pending action of a panel or dialog, held as a short text for the whole run: empty (nothing
// pending, or nothing stored yet) or one of these.
inline const QString ModeAdd = QStringLiteral("ADD");
inline const QString ModeEdit = QStringLiteral("EDIT");
inline const QString ModeDel = QStringLiteral("DEL");

} // namespace almanova
