#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace almanova {

// One running instance per user and program name: a lock file in a folder only the user can reach: the
// runtime folder ($XDG_RUNTIME_DIR) when it is the user's own and private to them, else the data folder
// of this run when no other user can write to it (core/FilePlaces.h). A lock without a live owner is
// taken over: one left behind by a crashed instance, and an empty or garbled one that no process holds,
// however old.
class TSingleInstance {
public:
    // False when another live process holds the lock of that name, or when the lock cannot be taken
    // at all (then Problem says why).
    bool TryLock(const QString& name);
    // Why the last TryLock could take no lock; empty when it did, or when another instance holds it.
    const QString& Problem() const { return FProblem; }

private:
    std::unique_ptr<QLockFile> FLock;
    QString FProblem;
};

// The application title the window derives its instance name from: the executable's file name cut
// before its first ".", with every character after the first in lower case ("CALENDAR.EXE" gives
// "Calendar").
QString ApplicationTitle(const QString& executablePath);

} // namespace almanova
