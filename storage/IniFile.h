#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace almanova {

// The settings file: "[Section]" lines open sections, "Key=Value" lines hold values. Sections and keys
// match without regard to letter case; the first of duplicates counts. Read in UTF-8 each time (nothing
// is cached), at most 254 characters of a value are returned; the empty text stands for a missing
// file, section or key.
QString ReadIni(const QString& Section, const QString& Key, const QString& FileName);

// The same, but none when the file has no line for the key in that section (an empty value is a value).
std::optional<QString> FindIni(const QString& Section, const QString& Key, const QString& FileName);

// Creates the file, section and key as needed, or replaces the key's value. Every other line is written
// back byte for byte, whatever its encoding. The file is replaced as a whole and only once the new one
// is fully on the disk (see ReplaceFile), so a failed write leaves the old file as it was; a new file
// is private to its owner. Line breaks in the value become blanks, so a value can never add lines of
// its own. False when the file could not be written; callers may ignore it.
bool WriteIni(const QString& Section, const QString& Key, const QString& Value, const QString& FileName);

struct TIniValue {
    QString Section;
    QString Key;
    QString Value;
};

// The same for several values, in order, with one replacement of the file: either all of them are
// written or, when one is invalid or the file cannot be written, none.
bool WriteIni(const QVector<TIniValue>& Values, const QString& FileName);

} // namespace almanova
