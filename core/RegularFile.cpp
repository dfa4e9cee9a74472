/*
 * Turns a file name into a read-only descriptor, checking the file type both before and after the
 * open. The overload that returns a descriptor does all the checking; the QFile overload calls it
 * and then hands the descriptor to the QFile. Every failure path sets problem and closes a
 * descriptor already obtained.
 */
#include "core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace almanova {
namespace {

QString KindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO, not a regular file");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device, not a regular file");
    return QStringLiteral("not a regular file");
}

QString SystemWord(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

int OpenRegularFile(const QString& fileName, TLinks links, QString& problem)
{
    const QByteArray path = QFile::encodeName(fileName);
    const bool follow = links == TLinks::Follow;
    // Looked at first, so that no device is opened at all; the descriptor is looked at again, since
    // the name may have changed in between.
    struct stat st {};
    if ((follow ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st)) != 0) {
        problem = SystemWord(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = KindOf(st.st_mode);
        return -1;
    }
    // O_NONBLOCK covers a FIFO that takes the file's place after the first check: the open returns
    // at once and the check below refuses it. O_NOCTTY keeps a terminal opened the same way from
    // becoming the controlling one.
    const int fd = ::open(path.constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // With O_NOFOLLOW a link as the last path component fails with ELOOP, so a link that
        // appeared after lstat gets the same wording as one found by it.
        problem = !follow && errno == ELOOP ? KindOf(S_IFLNK) : SystemWord(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = KindOf(st.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool OpenRegularFile(QFile& file, const QString& fileName, TLinks links, QString& problem)
{
    const int fd = OpenRegularFile(fileName, links, problem);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        problem = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace almanova
