#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace almanova {
namespace {

// Whether a process holds the lock file open and locked. Every live holder does so for as long as it
// runs, also while it has not yet written its process id into the file.
bool IsHeld(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

bool TSingleInstance::TryLock(const QString& name)
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath();
    QString safeName = name;
    safeName.replace(u'/', u'_').replace(u'\\', u'_');
    const QString path = directory + u'/' + safeName + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process is gone is stale; a long-running instance keeps its lock, however old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // A lock file that names no process (empty, cut short, garbage) and that no process holds has no
        // live owner either: it is taken over.
        qint64 pid = 0;
        QString hostName;
        QString appName;
        if (lock->error() != QLockFile::LockFailedError || lock->getLockInfo(&pid, &hostName, &appName)
            || IsHeld(path) || !lock->removeStaleLockFile() || !lock->tryLock(0))
            return false;
    }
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
