#pragma once

#include <QObject>
#include <QTimer>

namespace almanova {

class TFrm_ToolBar;

// Today's reminders: a few seconds after start-up, the weather, the festival and the memo lines of
// today slide in as bars under the calendar.
class TReminderBars : public QObject {
    Q_OBJECT

public:
    explicit TReminderBars(TFrm_ToolBar& owner);

    // Stops the timer and takes every bar off the window.
    void ClearReminders();
    // Brings the bars back a second later when the selected day is today.
    void RestartReminderTimer();
    void Timer_MsgTimer();
    void ShowReminders(int day);

    // One shot per enabling: 6 s after show, 1 s after the memo panel closes.
    QTimer Timer_Msg;

private:
    TFrm_ToolBar& FOwner;
};

} // namespace almanova
