/*
 * Builds one stamped line and hands it to AppendToFile in a single call, so a partly written entry
 * is cut back as a whole.
 */
#include "core/Log.h"

#include "core/AppPath.h"
#include "core/Clock.h"
#include "core/PrivateFile.h"

#include <QDateTime>
#include <QFileInfo>

namespace almanova {

bool WriteLog(const QString& text, const QString& fileName)
{
    const QString path = QFileInfo(fileName).isAbsolute() ? fileName : AppPath() + fileName;
    const QString line = CurrentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + text
        + QStringLiteral("\r\n");
    return AppendToFile(path, line.toUtf8());
}

} // namespace almanova
