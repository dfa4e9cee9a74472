#pragma once

#include <QByteArray>
#include <QString>
#include <QFile>
#include <sys/inotify.h>
#include <unistd.h>

namespace almanova::test {

// Counts how often files of one folder are put in place by a rename (how a whole-or-nothing write
// lands), from the kernel's notifications, so a test sees the number of writes, not only their result.
class TFileReplacements {
public:
    explicit TFileReplacements(const QString& folder)
        : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (FFd >= 0)
            inotify_add_watch(FFd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    ~TFileReplacements()
    {
        if (FFd >= 0)
            close(FFd);
    }
    TFileReplacements(const TFileReplacements&) = delete;
    TFileReplacements& operator=(const TFileReplacements&) = delete;

    bool Watching() const { return FFd >= 0; }

    // Renames onto name since the last call.
    int Count(const QString& name)
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = read(FFd, buffer, sizeof buffer);
            if (length <= 0)
                return count;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QFile::decodeName(event->name) == name)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int FFd;
};

} // namespace almanova::test
