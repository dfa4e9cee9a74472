#pragma once

#include <QFile>
#include <QString>

namespace almanova {

// Whether a symbolic link in the file's place is followed: the program's own files (settings, database,
// cached holiday years) are never read through one; a picture the user chose may be a link.
enum class TLinks { Follow, Refuse };

// Opens a file for reading only when it is a regular file, and never waits: a FIFO in its place would
// block the open until a writer comes, a device may never end, a folder is no file. Those are refused
// (a link too, with TLinks::Refuse), with the reason in problem ("a FIFO, not a regular file", or the
// system's word). Returns the descriptor, close-on-exec, or -1.
int OpenRegularFile(const QString& fileName, TLinks links, QString& problem);

// The same into file, which then owns the descriptor. False with the reason in problem.
bool OpenRegularFile(QFile& file, const QString& fileName, TLinks links, QString& problem);

} // namespace almanova
