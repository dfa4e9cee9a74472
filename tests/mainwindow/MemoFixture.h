/*
 * Drives the main window through clicks and typed text and reads the outcome back from the tables.
 * ClickDay, Hint and ShowMonth work on the month on display, while the Store helpers and the
 * queries go straight to the database, past the panel. Tests call Start before they touch the
 * panel, the bars or the cells; rows may be stored earlier, and a month already built does not
 * show them until it is refreshed.
 */
#pragma once

#include "tests/mainwindow/MainWindowFixture.h"

#include "core/DateFormat.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/ReminderBars.h"
#include "monthview/DateGrid.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace almanova::test {

// The main window with helpers for the memo panel and the reminder bars: days are clicked on the
// calendar, memos are read back from the database.
class TMemoFixture : public TMainWindowFixture {
protected:
    explicit TMemoFixture(const QDateTime& now = QDateTime(QDate(2019, 12, 15), QTime(10, 0)))
        : TMainWindowFixture(now)
    {
    }

    TMemoPanel& Panel() const { return *Inside(*Window).R_Memo; }
    TReminderBars& Bars() const { return *Inside(*Window).Reminders; }
    TAbmCellList& Cells() const { return Inside(*Window).DateGrid()->Cells; }

    // A press and release on the day's cell of the month on display.
    void ClickDay(int day) const
    {
        // Items count from zero, so day 20 is item 19. The click goes to the middle of its
        // rectangle, rounded to whole pixels of R_ToolBar.
        const TRectF r = Cells().Items.GetItem(day - 1).Rect;
        QTest::mouseClick(Inside(*Window).R_ToolBar, Qt::LeftButton, {},
                          QPoint(qRound((r.Left + r.Right) / 2), qRound((r.Top + r.Bottom) / 2)));
    }
    void ShowMonth(int year, int month) const { Inside(*Window).RefreshMonth(EncodeDate(QDate(year, month, 1))); }

    void Type(const QString& text) const { Panel().Edt_Memo->setPlainText(text); }
    QString Editor() const { return Panel().Edt_Memo->toPlainText(); }
    void Save() const { QTest::mouseClick(Panel().Btn_SaveMemo, Qt::LeftButton); }
    QString Hint(int day) const { return Cells().Items.GetItem(day - 1).Hint; }

    void StoreMemo(const QString& day, const QString& memo)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {memo, day}));
    }
    void StorePlan(const QString& year, const QString& plan)
    {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("INSERT INTO YearPlan_Table(F_Memo,F_Year) VALUES(:memo,:date)"), {plan, year}));
    }
    QStringList Memos(const QString& day)
    {
        // One entry for each row, so comparing with a one-element list also proves that no second
        // row was inserted. The day is pasted into the SQL and must hold no quote.
        return Column(QStringLiteral("select F_Memo from RJ_Table where F_Date='") + day + QStringLiteral("' order by F_ID"),
                      QStringLiteral("F_Memo"));
    }
    QStringList MemoDays() { return Column(QStringLiteral("select F_Date from RJ_Table order by F_ID"), QStringLiteral("F_Date")); }
    QStringList Plans(const QString& year)
    {
        return Column(QStringLiteral("select F_Memo from YearPlan_Table where F_Year='") + year + QStringLiteral("' order by F_ID"),
                      QStringLiteral("F_Memo"));
    }
    QStringList PlanYears()
    {
        return Column(QStringLiteral("select F_Year from YearPlan_Table order by F_ID"), QStringLiteral("F_Year"));
    }
};

} // namespace almanova::test
