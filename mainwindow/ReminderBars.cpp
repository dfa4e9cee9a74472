#include "mainwindow/ReminderBars.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "mainwindow/Frm_ToolBar.h"
#include "monthview/DateGrid.h"

namespace almanova {

TReminderBars::TReminderBars(TFrm_ToolBar& owner)
    : QObject(&owner)
    , FOwner(owner)
{
    Timer_Msg.setInterval(6000);
    connect(&Timer_Msg, &QTimer::timeout, this, &TReminderBars::Timer_MsgTimer);
}

void TReminderBars::ClearReminders() { Timer_Msg.stop(); }

void TReminderBars::RestartReminderTimer()
{
    const TDateGrid* grid = FOwner.DateGrid();
    if (!grid)
        return;
    const qint32 selected = grid->Cells.SelectIndex;
    if (selected < 0 || selected >= grid->Cells.Count())
        return;
    if (DayKey(DateOf(grid->Cells.Items.GetItem(selected).Date)) != DayKey(CurrentDate()))
        return;
    Timer_Msg.stop();
    Timer_Msg.setInterval(1000);
    Timer_Msg.start();
}

void TReminderBars::Timer_MsgTimer()
{
    Timer_Msg.stop();
    ShowReminders(CurrentDate().day());
}

void TReminderBars::ShowReminders(int day)
{
    Q_UNUSED(day);
    ClearReminders();
}

} // namespace almanova
