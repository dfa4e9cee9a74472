#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace almanova::test {

// What may lie where the program expects one of its regular files.
enum class TSpecial { Fifo, LinkToFifo, Folder, LinkToDevice };

struct TSpecialCase {
    const char* Name;
    TSpecial Kind;
};

inline constexpr TSpecialCase SpecialCases[] = {
    {"a FIFO", TSpecial::Fifo},
    {"a link to a FIFO", TSpecial::LinkToFifo},
    {"a folder", TSpecial::Folder},
    {"a link to /dev/null", TSpecial::LinkToDevice},
};

// Puts one at path (missing parent folders are made). Returns the FIFO an open may wait on, else empty.
inline QString MakeSpecial(const QString& path, TSpecial kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (kind) {
    case TSpecial::Fifo:
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        return path;
    case TSpecial::LinkToFifo: {
        const QString fifo = path + QStringLiteral(".fifo");
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QFile::link(fifo, path);
        return fifo;
    }
    case TSpecial::Folder:
        QDir().mkpath(path);
        return {};
    case TSpecial::LinkToDevice:
        QFile::link(QStringLiteral("/dev/null"), path);
        return {};
    }
    return {};
}

// Runs work on a thread of its own and waits for it generously. Work stuck on the FIFO (in open(), or
// reading it) is set free by a writer that comes and goes, so a program that would hang fails the check
// instead of stopping the suite. False when work had to be set free.
inline bool FinishesWithoutWaiting(const std::function<void()>& work, const QString& fifo)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return true;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = fifo.isEmpty() ? -1 : ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(fd, "\n", 1);
            ::close(fd);
        }
    }
    return false;
}

} // namespace almanova::test
