#include "core/AppPath.h"

#include <QCoreApplication>
#include <QDir>

namespace almanova {
namespace {
QString& StoredAppPath()
{
    static QString path;
    return path;
}

QString WithTrailingSlash(const QString& directory)
{
    QString path = QDir::fromNativeSeparators(directory);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}
} // namespace

QString AppPath()
{
    const QString& path = StoredAppPath();
    if (!path.isEmpty())
        return path;
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

void SetAppPath(const QString& directory) { StoredAppPath() = WithTrailingSlash(directory); }

} // namespace almanova
