#pragma once

#include <QString>

namespace almanova {

// The settings file: "[Section]" lines open sections, "Key=Value" lines hold values. Sections and keys
// match without regard to letter case; the first of duplicates counts. Read in UTF-8 each time (nothing
// is cached), at most 254 characters of a value are returned; the empty text stands for a missing
// file, section or key.
QString ReadIni(const QString& Section, const QString& Key, const QString& FileName);

// Whether the file has a line for the key in that section, whatever its value (an empty value too).
bool IniKeyExists(const QString& Section, const QString& Key, const QString& FileName);

// Creates the file, section and key as needed, or replaces the key's value. The file is replaced as a
// whole (a new file renamed over the old), so it is never left half-written. Line breaks in the value
// become blanks, so a value can never add lines of its own. Failures are ignored.
void WriteIni(const QString& Section, const QString& Key, const QString& Value, const QString& FileName);

} // namespace almanova
