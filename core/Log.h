#pragma once

#include <QString>

namespace almanova {

// Appends "yyyy-mm-dd hh:nn:ss", two blanks, text and CR LF to the log in UTF-8 (a new log is private
// to its owner). A relative name is taken from the program's directory, never the current one. Never
// throws; false when the line could not be written whole. Touches no QObject.
bool WriteLog(const QString& text, const QString& fileName);

} // namespace almanova
