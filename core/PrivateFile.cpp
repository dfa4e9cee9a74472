#include "core/PrivateFile.h"

#include "core/FilePlaces.h"

#include <QFile>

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
    if (WriteRefused(fileName))
        return false;
    const QByteArray target = QFile::encodeName(fileName);
    mode_t mode = PrivateMode;
    struct stat st {};
    // A link in the file's place is replaced itself: what it points to is no file of ours.
    if (::lstat(target.constData(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            if (::access(target.constData(), W_OK) != 0)
                return false;
            mode = st.st_mode & OwnerBits;
        } else if (!S_ISLNK(st.st_mode)) {
            return false;
        }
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
    if (WriteRefused(fileName))
        return false;
    // Never through a link, and never waiting for the reader of a FIFO.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, PrivateMode);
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
    if (WriteRefused(fileName))
        return false;
    const QByteArray path = QFile::encodeName(fileName);
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PrivateMode);
    if (fd >= 0)
        return ::close(fd) == 0;
    if (errno != EEXIST)
        return false;
    fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && MakePrivate(fd);
    ::close(fd);
    return ok;
}

} // namespace almanova
