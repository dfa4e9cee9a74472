#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace almanova {

bool TSingleInstance::TryLock(const QString& name)
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath();
    QString safeName = name;
    safeName.replace(u'/', u'_').replace(u'\\', u'_');
    auto lock = std::make_unique<QLockFile>(directory + u'/' + safeName + QStringLiteral(".lock"));
    // Only a lock whose process is gone is stale; a long-running instance keeps its lock.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    FLock = std::move(lock);
    return true;
}

QString ApplicationTitle(const QString& executablePath)
{
    const QString fileName = QFileInfo(executablePath).fileName();
    const QString base = fileName.left(fileName.indexOf(u'.'));
    return base.left(1) + base.mid(1).toLower();
}

} // namespace almanova
