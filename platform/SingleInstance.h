#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace almanova {

// One running instance per user and program name: a lock file in the user's runtime directory. A lock
// without a live owner is taken over: one left behind by a crashed instance, and an empty or garbled
// one that no process holds, however old.
class TSingleInstance {
public:
    // False when another live process holds the lock of that name.
    bool TryLock(const QString& name);

private:
    std::unique_ptr<QLockFile> FLock;
};

// The application title the window derives its instance name from: the executable's file name cut
// before its first ".", with every character after the first in lower case ("CALENDAR.EXE" gives
// "Calendar").
QString ApplicationTitle(const QString& executablePath);

} // namespace almanova
