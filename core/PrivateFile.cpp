#include "core/PrivateFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace almanova {
namespace {

constexpr mode_t PrivateMode = 0600;
// The owner's bits; the group's and others' are dropped.
constexpr mode_t OwnerBits = 0700;

// Writes every byte; false when a write failed. *done counts the bytes that did reach the file.
bool WriteAll(int fd, const QByteArray& content, qsizetype* done = nullptr)
{
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        data += written;
        left -= written;
    }
    if (done)
        *done = content.size() - left;
    return left == 0;
}

bool MakePrivate(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    return ::fchmod(fd, st.st_mode & OwnerBits) == 0;
}

// The file a write lands on: a symbolic link is followed, so the link stays a link.
QByteArray TargetOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return QFile::encodeName(target);
    }
    return QFile::encodeName(fileName);
}

void SyncDirectoryOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray directory = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename is done; a directory that cannot be synced changes nothing
        ::close(fd);
    }
}

} // namespace

bool ReplaceFile(const QString& fileName, const QByteArray& content)
{
    const QByteArray target = TargetOf(fileName);
    mode_t mode = PrivateMode;
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || ::access(target.constData(), W_OK) != 0)
            return false;
        mode = st.st_mode & OwnerBits;
    } else if (errno != ENOENT) {
        return false;
    }

    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data()); // created 0600
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    // close reports what a network file system kept back until then.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    SyncDirectoryOf(target);
    return true;
}

bool AppendToFile(const QString& fileName, const QByteArray& content)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                          PrivateMode);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && MakePrivate(fd);
    qsizetype done = 0;
    if (ok && !WriteAll(fd, content, &done)) {
        ok = false;
        // No half line: the next entry starts on a line of its own. Only while the file ends with our
        // part, though: another writer's line appended meanwhile is not cut away with it.
        struct stat now {};
        if (done > 0 && ::fstat(fd, &now) == 0 && now.st_size == st.st_size + done) {
            while (::ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
            }
        }
    }
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool MakePrivateFile(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PrivateMode);
    if (fd >= 0)
        return ::close(fd) == 0;
    struct stat st {};
    if (errno != EEXIST || ::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(path.constData(), st.st_mode & OwnerBits) == 0;
}

} // namespace almanova
