#include "platform/SingleInstance.h"

#include "core/FilePlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The runtime folder when it is usable: an absolute path to a folder of the user's own that nobody else
// may even look into (as the XDG base directory rules demand). Empty otherwise.
QString RuntimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!QDir::isAbsolutePath(folder) || ::stat(QFile::encodeName(folder).constData(), &st) != 0
        || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return {};
    return folder;
}

// Where the lock lies; empty with the reason in problem when there is no place only the user can reach:
// a shared folder such as /tmp would let another user plant the lock and keep the program from starting.
QString LockFolder(QString& problem)
{
    const QString runtime = RuntimeFolder();
    if (!runtime.isEmpty())
        return runtime;
    const QString data = FilePlaces().Data;
    problem = ForeignFolderProblem(data);
    if (!problem.isEmpty())
        return {};
    if (!QFileInfo(data).isDir()) {
        problem = QStringLiteral("the folder %1 does not exist").arg(data);
        return {};
    }
    return data;
}

} // namespace

bool TSingleInstance::TryLock(const QString& name)
{
    FProblem.clear();
    QString problem;
    const QString directory = LockFolder(problem);
    const auto cannot = [this](const QString& why) {
        FProblem = QStringLiteral("Almanova cannot take its single-instance lock: ") + why;
        return false;
    };
    if (directory.isEmpty())
        return cannot(problem + QStringLiteral(" (and $XDG_RUNTIME_DIR names no private folder of the user's own)"));
    QString safeName = name;
    safeName.replace(u'/', u'_').replace(u'\\', u'_');
    const QString path = QDir(directory).filePath(safeName + QStringLiteral(".lock"));
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process is gone is stale; a long-running instance keeps its lock, however old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            return cannot(QStringLiteral("%1 cannot be made%2")
                              .arg(path, lock->error() == QLockFile::PermissionError ? QStringLiteral(": permission denied")
                                                                                     : QString()));
        // A lock file that names no process (empty, cut short, garbage) and that no process holds has no
        // live owner either: it is taken over.
        qint64 pid = 0;
        QString hostName;
        QString appName;
        if (lock->getLockInfo(&pid, &hostName, &appName) || IsHeld(path) || !lock->removeStaleLockFile()
            || !lock->tryLock(0))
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
