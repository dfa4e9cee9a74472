#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace almanova {

// Where the holiday code reports what it refused (a reply, a damaged cached file): one line of text.
// The program passes the error log; tests collect the lines.
using THolidayLog = std::function<void(const QString& line)>;

// One day of a yearly holiday notice: a day off, or a weekend that becomes a working day.
struct THolidayDay {
    QDate Date;
    QString Name;        // plain text, at most kMaxHolidayNameLength characters
    bool IsOffDay = false;
};

// One year's document: {"year": 2026, "papers": ["<notice address>", ...],
// "days": [{"name": "春节", "date": "2026-02-15", "isOffDay": true}, ...]}.
struct THolidayYear {
    int Year = 0;
    QStringList Papers;
    QList<THolidayDay> Days;
};

inline constexpr qsizetype kMaxHolidayFileBytes = 256 * 1024;
inline constexpr qsizetype kMaxHolidayNameLength = 32;

// Reads one year's document and accepts it only whole: at most kMaxHolidayFileBytes, JSON of the shape
// above (other members are ignored), "year" equal to `year`, every date a real "YYYY-MM-DD" of that year
// or of December before / January after it, every name plain text of 1 to 32 characters (no markup,
// no control or format characters). Otherwise std::nullopt and, when asked, the reason in *error.
std::optional<THolidayYear> ParseHolidayYear(const QByteArray& document, int year, QString* error = nullptr);

// ParseHolidayYear on a file's content; a missing, unreadable or oversized file is refused too, and so
// is anything but a regular file (a link, a FIFO, a device, a folder), without waiting on it. The
// reason starts with the path. Paths starting with ":" are the built-in resources.
std::optional<THolidayYear> ReadHolidayFile(const QString& path, int year, QString* error = nullptr);

} // namespace almanova
