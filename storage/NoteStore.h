#pragma once

#include "storage/SqlLiteDB.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace almanova {

// The free notes (Note_Table), each stamped with the moment it was begun.
struct TNote {
    qint64 Id = 0;
    QString Text;  // trimmed
    QString Stamp; // "yyyy-mm-dd hh:nn:ss", trimmed
};

// The newest note by its stamp (of two begun in the same second, the later row); none when there is
// none or the select fails (logged).
std::optional<TNote> NewestNote(TSqlLiteDB& db);
// The note stored just before or after the one with id, by F_ID, so every note is reached one at a
// time, also notes begun in the same second.
std::optional<TNote> NoteBefore(TSqlLiteDB& db, qint64 id);
std::optional<TNote> NoteAfter(TSqlLiteDB& db, qint64 id);

// Stores a new note; its id (0 when it cannot be read back), or none when the insert failed (logged).
std::optional<qint64> AddNote(TSqlLiteDB& db, const QString& text, const QString& stamp);
// Replaces the text of the note with id; false after a logged error.
bool ChangeNote(TSqlLiteDB& db, qint64 id, const QString& text);

} // namespace almanova
