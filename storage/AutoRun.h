#pragma once

#include <QString>

namespace almanova {

// Start at login. On Linux this is an XDG autostart entry "<Name>.desktop" in
// $XDG_CONFIG_HOME/autostart (default ~/.config/autostart) that runs the executable by its full path,
// and only while that file is there (TryExec), so the entry of a removed program starts nothing.

// A 32-bit process on a 64-bit Windows; never the case here.
bool IsWow64();

// The entry's name for an executable: its file name without the extension ("Calendar.exe" gives
// "Calendar", "Almanova" stays "Almanova").
QString AutoRunName(const QString& executablePath);

// Whether the program at that path may register itself at its first start: not when it runs from
// inside the build folder it was built in, a development build.
bool RegistersAtFirstStart(const QString& executablePath);

// True when an enabled entry of that name starts a program.
bool IsAutoRun(const QString& Name);

// Writes the entry for executablePath (default: the running executable), replacing an older one so a
// moved program gets its new path, or removes it. Failures are ignored: IsAutoRun tells what is there.
void SetAutoRun(const QString& Name, bool Enable, const QString& executablePath = QString());

} // namespace almanova
