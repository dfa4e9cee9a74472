#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

namespace almanova {

// Says when today has become another day: at local midnight, after the machine wakes from sleep, and
// at the first midnight check after the clock was set. One single-shot timer aimed at the next
// midnight of the clock in core, and logind's wake-up signal (org.freedesktop.login1,
// PrepareForSleep(false)) where a system bus is there: no wake-ups while nothing happens. The
// timer's clock stands still while the machine sleeps and ignores a set clock, so each firing and
// each wake-up compares the day anew and aims again.
class TDayWatch : public QObject {
    Q_OBJECT

public:
    // busAddress: where the wake-up signal is heard; empty for the system bus.
    explicit TDayWatch(QObject* parent, QString busAddress = {});
    ~TDayWatch() override;

    // From now on; the day of this moment is today.
    void Start();
    // Hears the machine wake up from now on, on a thread of its own (connecting waits for the bus). The
    // window asks once its month is on the screen: no thread is made before the first paint.
    void ListenForWakeUp();
    void Stop();
    // The timer fired or the machine woke up: DayChanged when the day is not the one last seen, and
    // the timer aimed at the next midnight.
    void CheckDay();

    // The day last seen; invalid before Start.
    QDate Day() const { return FDay; }
    // Started and stopped by the watch alone.
    const QTimer& Timer_Day() const { return FTimer; }

signals:
    // Today is now another day than previous (the clock may also have been set back).
    void DayChanged(const QDate& previous);
    // The wake-up signal is heard from now on.
    void Listening();

private:
    void AimAtMidnight();

    QString FBusAddress;
    QDate FDay;
    QTimer FTimer;
    // Connecting to the bus waits for the bus: never on the main thread.
    QThread FBusThread;
};

} // namespace almanova
