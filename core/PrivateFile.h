#pragma once

#include <QByteArray>
#include <QString>

namespace almanova {

// The program's own files (settings, database, log, autostart entry) hold the user's data, so they are
// readable and writable by their owner only: created 0600, and an existing file loses the group's and
// others' permissions while a mode the owner made stricter stays as it is. Nothing is ever written
// through a symbolic link, nor in a folder this run refuses (see WriteRefused in core/FilePlaces.h).

// Replaces the file by content, all or nothing: the bytes go to a temporary file beside it, which is
// renamed over the old file only when every byte was written and synced to the disk. On any failure
// (disk full, read-only folder, a file that is not writable) the old file stays exactly as it was and
// the result is false. A link in the file's place is replaced by the new file; what it points to stays.
bool ReplaceFile(const QString& fileName, const QByteArray& content);

// Appends content, creating the file when missing. When not every byte could be written the file is
// cut back to its old length and the result is false. A link, a FIFO or a device in the file's place
// is refused.
bool AppendToFile(const QString& fileName, const QByteArray& content);

// Creates an empty file when none exists and makes the file private. False when there is no file
// afterwards or it could not be made private (a link or no regular file in its place).
bool MakePrivateFile(const QString& fileName);

} // namespace almanova
