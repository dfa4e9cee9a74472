/*
 * Checks what assistive technology is told about the main window: the month grid as a table with
 * one named cell per day, and a name on the controls around it. The tests start the window under a
 * fixed clock and ask Qt's accessibility interfaces directly. The grid's answers are followed
 * through a month change and a key press, so its cells must keep up with the month shown and the
 * day selected.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "mainwindow/SettingsPanel.h"
#include "monthview/DateGrid.h"
#include "platform/Shape.h"

#include <QAccessible>
#include <QApplication>
#include <QToolButton>
#include <QWidget>

namespace almanova {
namespace {

class CalendarAccessTest : public test::TMainWindowFixture {
protected:
    CalendarAccessTest()
        : TMainWindowFixture(QDateTime(QDate(2026, 10, 8), QTime(10, 0)))
    {
    }

    // Reads through Window, so each test calls Start() before it.
    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(Inside(*Window).R_ToolBar); }
};

TEST_F(CalendarAccessTest, TheGridIsATableOfNamedDays)
{
    // Stored before Start() so that the memo is there when the window first loads the month.
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into RJ_Table(F_Memo,F_Date) values(:memo,:date)"),
                         {QStringLiteral("买票"), QStringLiteral("2026-10-20")}));
    Start();
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("月历 2026年10月"));
    ASSERT_EQ(table->childCount(), 31);

    // Rows and columns count from 0, Sunday first. 1 October 2026 is a Thursday, column 4, so the
    // 20th takes place 4 + 19 = 23, which is row 3, column 2.
    const struct {
        int Day;
        int Row;
        int Column;
        QString Name;
    } cases[] = {
        {1, 0, 4, QStringLiteral("10月1日 星期四，农历八月廿一，国庆节，休")},
        {8, 1, 4, QStringLiteral("10月8日 星期四，农历八月廿八，寒露")},
        {10, 1, 6, QStringLiteral("10月10日 星期六，农历九月初一，国庆节，班")},
        {20, 3, 2, QStringLiteral("10月20日 星期二，农历九月十一，有备忘")},
        {31, 4, 6, QStringLiteral("10月31日 星期六，农历九月廿二，万圣节")},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* cell = table->child(c.Day - 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->parent(), table);
        EXPECT_EQ(table->indexOfChild(cell), c.Day - 1);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), c.Name.toStdString());
        auto* place = static_cast<QAccessibleTableCellInterface*>(cell->interface_cast(QAccessible::TableCellInterface));
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), c.Row) << c.Day;
        EXPECT_EQ(place->columnIndex(), c.Column) << c.Day;
        // Where the cell is said to be is where the day is painted.
        const QPoint centre = cell->rect().center();
        EXPECT_EQ(table->childAt(centre.x(), centre.y()), cell);
    }
    EXPECT_TRUE(table->child(7)->state().selected); // today
    EXPECT_FALSE(table->child(8)->state().selected);
    // The children are 0 to 30 here; one past the last day gives null, not a day of November.
    EXPECT_EQ(table->child(31), nullptr);

    auto* grid = static_cast<QAccessibleTableInterface*>(table->interface_cast(QAccessible::TableInterface));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 5);
    // 3 * 7 + 2 = 23, less the 4 empty places before the 1st, is child 19. The pointers are
    // compared, so both ways must lead to the same interface object.
    EXPECT_EQ(grid->cellAt(3, 2), table->child(19));
}

TEST_F(CalendarAccessTest, ANewMonthGivesNewCellsAndNames)
{
    TFrm_ToolBar& window = Start();
    // Fetched before the month changes and kept: the same table must answer for September
    // afterwards.
    QAccessibleInterface* table = Table();
    Inside(window).Btn_PreClick(); // September: 30 days
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("月历 2026年9月"));
    ASSERT_EQ(table->childCount(), 30);
    EXPECT_TRUE(table->child(24)->text(QAccessible::Name).startsWith(QStringLiteral("9月25日 星期五，农历八月十五，中秋")));
    EXPECT_EQ(table->child(30), nullptr);
}

// The events themselves reach assistive technology only through a platform bridge; the AT-SPI run hears them.
TEST_F(CalendarAccessTest, TheFocusedCellIsTheSelectedDay)
{
    TFrm_ToolBar& window = Start();
    window.activateWindow();
    Inside(window).R_ToolBar->setFocus(Qt::MouseFocusReason);
    // Focus needs an active window, and activation comes through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Inside(window).R_ToolBar->hasFocus(); }));
    QAccessibleInterface* table = Table();
    EXPECT_EQ(table->focusChild(), table->child(7));
    QTest::keyClick(Inside(window).R_ToolBar, Qt::Key_Right);
    EXPECT_EQ(table->focusChild(), table->child(8));
    EXPECT_TRUE(table->child(8)->state().focused);
    EXPECT_FALSE(table->child(7)->state().selected);
}

// Every control of the window and its panels is named for assistive technology.
TEST_F(CalendarAccessTest, EveryControlHasAName)
{
    TFrm_ToolBar& window = Start();
    Inside(window).Menu_SetClick();
    const auto unnamed = [&] {
        QStringList found;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // A widget that takes no focus is passed over unless it is a button, which can still
            // be clicked. Hidden widgets are looked at too.
            if (widget->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(widget))
                continue;
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
            if (control && control->text(QAccessible::Name).trimmed().isEmpty())
                found << widget->objectName() + u'(' + QString::fromLatin1(widget->metaObject()->className()) + u')';
        }
        return found;
    };
    // Joined into one text so that a failure lists the widgets without a name.
    EXPECT_EQ(unnamed().join(u' ').toStdString(), "");
    Inside(window).R_Box->Btn_SaveClick();
    // The click below is meant for a day of the grid, so the settings panel has to be gone first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Inside(window).R_Box->isHidden(); }));
    QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, QPoint(120, 120)); // the memo panel
    EXPECT_EQ(unnamed().join(u' ').toStdString(), "");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Inside(window).Btn_Now)->text(QAccessible::Name), QStringLiteral("记事本"));
}

} // namespace
} // namespace almanova
