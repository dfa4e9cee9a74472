#pragma once

#include "core/DateTime.h"

#include <QString>
#include <QtGlobal>

namespace almanova {

// An area of the drawing surface by its four edges.
struct TRectF {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
    // The left and top edges belong to the area, the right and bottom edges do not, so two areas
    // sharing an edge never both hold a point on it.
    bool Contains(float X, float Y) const { return Left <= X && X < Right && Top <= Y && Y < Bottom; }
};

// One day of the month shown, with the marks painted with it.
struct AbmCell {
    qint32 ID = 0;        // day of the month, also the number painted
    TRectF Rect;          // the cell's area on the drawing surface
    TDateTime Date = 0;   // the day at midnight
    QString Name;         // lunar key "MM-DD" (lunar month and day numbers)
    QString Caption;      // name of the user festival on this day, empty when none
    QString Hint;         // memo mark: non-empty when the day has a memo
    qint32 Stat = 0;      // state word, kept for the record's shape; nothing reads it
    QString Weather;      // weather description, empty when none
    bool Select = false;  // the selected day
};

} // namespace almanova
