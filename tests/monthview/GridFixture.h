#pragma once

#include "core/CalendarRows.h"
#include "core/DateTime.h"
#include "monthview/DateGrid.h"
#include "tests/monthview/RecordingCanvas.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestValues.h"

#include <QDate>
#include <QList>
#include <gtest/gtest.h>

namespace almanova::test {

// A month grid on a 280 x 250 recording canvas in a private program directory, with the memos and
// festivals a database would hand it.
class TGridFixture : public ::testing::Test {
protected:
    // Type 0: Gregorian month and day; 1: lunar month and day. The grid takes it at once.
    void AddFestival(const QString& name, int type, const QString& monthDay)
    {
        Festivals.append({QString::number(Festivals.size() + 1), name, QString::number(type), monthDay});
        Grid.SetFestivals(Festivals);
    }
    // Marks the day from the next Show on.
    void AddMemo(int id, const QString& day) { Memos.append({QString::number(id), day}); }

    // Builds the month on the grid with its festivals and memo marks, as the window does.
    void Show(TDateGrid& grid, TDateTime month)
    {
        grid.SetFestivals(Festivals);
        grid.Init(month);
        grid.PutMemoMarks(Memos);
    }
    void Show(TDateTime month) { Show(Grid, month); }

    // The cell of a day of the month shown.
    AbmCell Cell(int day) const { return Grid.Cells.Items.GetItem(day - 1); }

    TTempAppDir Dir;
    QList<TFestivalRow> Festivals;
    QList<TMemoMark> Memos;
    TRecordingCanvas Canvas;
    TDateGrid Grid{Canvas};
};

} // namespace almanova::test
