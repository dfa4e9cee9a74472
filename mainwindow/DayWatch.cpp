#include "mainwindow/DayWatch.h"

#include "core/Clock.h"

#include <QDBusConnection>

#include <algorithm>

namespace almanova {
namespace {

// Hears logind on the bus thread; the watch hears Woken on its own.
class TWakeUpListener : public QObject {
    Q_OBJECT

public:
    explicit TWakeUpListener(QString busAddress)
        : FBusAddress(std::move(busAddress))
    {
    }

    void Listen()
    {
        QDBusConnection bus = FBusAddress.isEmpty()
                                  ? QDBusConnection::systemBus()
                                  : QDBusConnection::connectToBus(FBusAddress, QStringLiteral("almanova-day-watch"));
        if (bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                        SLOT(PrepareForSleep(bool))))
            emit Listening();
    }

signals:
    void Listening();
    void Woken();

private slots:
    void PrepareForSleep(bool sleeping)
    {
        if (!sleeping)
            emit Woken();
    }

private:
    QString FBusAddress;
};

} // namespace

TDayWatch::TDayWatch(QObject* parent, QString busAddress)
    : QObject(parent)
    , FBusAddress(std::move(busAddress))
{
    FTimer.setSingleShot(true);
    // A coarse timer may fire minutes early or late on an interval of hours.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TDayWatch::CheckDay);
}

TDayWatch::~TDayWatch()
{
    FBusThread.quit();
    FBusThread.wait();
}

void TDayWatch::Start()
{
    FDay = CurrentDate();
    AimAtMidnight();
}

void TDayWatch::Stop() { FTimer.stop(); }

void TDayWatch::CheckDay()
{
    if (!FDay.isValid())
        return; // not started
    AimAtMidnight();
    const QDate previous = FDay;
    FDay = CurrentDate();
    if (FDay != previous)
        emit DayChanged(previous); // last: the receiver may do anything
}

void TDayWatch::AimAtMidnight()
{
    const QDateTime now = CurrentDateTime();
    // The first moment of tomorrow, also where a change of summer time skips midnight.
    const qint64 ms = now.msecsTo(now.date().addDays(1).startOfDay());
    FTimer.start(int(std::clamp<qint64>(ms, 1, 26LL * 60 * 60 * 1000)));
}

void TDayWatch::ListenForWakeUp()
{
    if (FBusThread.isRunning())
        return;
    auto* listener = new TWakeUpListener(FBusAddress);
    listener->moveToThread(&FBusThread);
    connect(&FBusThread, &QThread::finished, listener, &QObject::deleteLater);
    connect(listener, &TWakeUpListener::Woken, this, [this] {
        if (FTimer.isActive())
            CheckDay();
    });
    connect(listener, &TWakeUpListener::Listening, this, &TDayWatch::Listening);
    FBusThread.start();
    QMetaObject::invokeMethod(listener, &TWakeUpListener::Listen, Qt::QueuedConnection);
}

} // namespace almanova

#include "DayWatch.moc"
