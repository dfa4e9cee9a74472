#pragma once

#include "core/DateTime.h"
#include "monthview/DateGrid.h"
#include "storage/SqlLiteDB.h"
#include "tests/monthview/RecordingCanvas.h"
#include "tests/support/TestValues.h"
#include "tests/support/DbFixture.h"

#include <QDate>
#include <gtest/gtest.h>

namespace almanova::test {

// A month grid on a 280 x 250 recording canvas over a real database in a private program directory.
class TGridFixture : public TDbFixture {
protected:

    // Type 0: Gregorian month and day; 1: lunar month and day.
    void AddFestival(const QString& name, int type, const QString& monthDay)
    {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into JR_Table(F_Name,F_Type,F_Date) values(:name,:type,:date)"),
                             {name, type, monthDay}));
    }
    void AddMemo(int id, const QString& day)
    {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into RJ_Table(F_ID,F_Memo,F_Date) values(:id,:memo,:date)"),
                             {id, QStringLiteral("memo"), day}));
    }

    // The cell of a day of the month shown.
    AbmCell Cell(int day) const { return Grid.Cells.Items.GetItem(day - 1); }

    TRecordingCanvas Canvas;
    TDateGrid Grid{Canvas, Db};
};

} // namespace almanova::test
