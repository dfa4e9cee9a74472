/*
 * Checks that the week number column widens the window, moves the days along with it and is kept
 * in the settings. One test starts with the setting already stored, the other switches the column
 * through the settings panel while the window is open. Both end by pressing a day, which shows
 * that the painted cells and the mouse agree after the width has changed.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "core/DateFormat.h"
#include "mainwindow/SettingsPanel.h"
#include "monthview/DateGrid.h"
#include "platform/Shape.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

namespace almanova {
namespace {

class WeekColumnTest : public test::TMainWindowFixture {
protected:
    // A press on the middle of a day's cell, and the day it selected.
    QString PressDay(int day)
    {
        // Day 10 is item 9, which holds only while the shown grid begins with the first of its
        // month.
        const TRectF r = Inside(*Window).DateGrid()->Cells.Items.GetItem(day - 1).Rect;
        QTest::mouseClick(Inside(*Window).R_ToolBar, Qt::LeftButton, {},
                          QPoint(qRound((r.Left + r.Right) / 2), qRound((r.Top + r.Bottom) / 2)));
        const TAbmCellList& cells = Inside(*Window).DateGrid()->Cells;
        return DayKey(DateOf(cells.Items.GetItem(cells.SelectIndex).Date));
    }
};

TEST_F(WeekColumnTest, TheSettingWidensTheWindowByTheColumn)
{
    // Stored before Start, so the width below comes from the setting and not from a click.
    SetIni("Main", "WeekNumbers", "True");
    TFrm_ToolBar& window = Start();
    const int wide = 280 + TDateGrid::WeekColumnWidth;
    EXPECT_EQ(window.width(), wide);
    EXPECT_EQ(Inside(window).R_ToolBar->width(), wide - 6);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.geometry().right(), screen.right()); // at the right edge, still whole
    // The month button stands left of the week numbers, the days where they are painted.
    const TRectF weeks = Inside(window).DateGrid()->WeekColumnPlace();
    // The column's place is relative to R_ToolBar, so its x is added before comparing with the
    // button. Rounding down keeps the check strict.
    EXPECT_LE(Inside(window).Btn_Pre->geometry().right(), Inside(window).R_ToolBar->x() + qFloor(weeks.Left));
    EXPECT_EQ(PressDay(10), QStringLiteral("2019-12-10"));
}

TEST_F(WeekColumnTest, TheBoxTurnsItOnAndOffAtOnceAndTheSaveKeepsIt)
{
    TFrm_ToolBar& window = Start();
    EXPECT_EQ(window.width(), 280);
    Inside(window).Menu_SetClick();
    // The pointer is used again after the save and the second opening, so the panel has to keep
    // the same box.
    QCheckBox* box = Inside(window).R_Box->Controls().Chk_Weeks;
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_EQ(window.width(), 280 + TDateGrid::WeekColumnWidth);
    EXPECT_TRUE(Inside(window).DateGrid()->WeekNumbers());
    EXPECT_EQ(Inside(window).R_Box->width(), window.width() - 6); // the panels follow
    Inside(window).R_Box->Btn_SaveClick();
    EXPECT_EQ(Ini("Main", "WeekNumbers"), QStringLiteral("True"));

    Inside(window).Menu_SetClick();
    EXPECT_TRUE(box->isChecked());
    // No save follows: the window must shrink on the click alone.
    box->click();
    EXPECT_EQ(window.width(), 280);
    EXPECT_EQ(PressDay(20), QStringLiteral("2019-12-20"));
}

} // namespace
} // namespace almanova
