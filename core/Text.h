#pragma once

#include <QString>
#include <QStringList>

namespace almanova {

// Removes every leading and trailing character whose code is 32 or lower. Unlike QString::trimmed this
// takes all control characters and leaves non-ASCII spaces alone.
QString Trim(const QString& text);

// A memo as the editor holds it: lines joined with CR LF.
QString JoinMemoLines(const QStringList& lines);
// Splits at CR LF, CR or LF; an empty text gives no lines.
QStringList SplitMemoLines(const QString& text);

} // namespace almanova
