#include "app/DatabaseStart.h"

#include "mainwindow/Frm_ToolBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace almanova {
namespace {
const QEvent::Type OpenedEvent = static_cast<QEvent::Type>(QEvent::User + 17);
const QEvent::Type DamagedEvent = static_cast<QEvent::Type>(QEvent::User + 18);
const QEvent::Type WaitingEvent = static_cast<QEvent::Type>(QEvent::User + 19);

struct TProblemEvent : QEvent {
    TProblemEvent(Type type, const QString& problem)
        : QEvent(type)
        , Problem(problem)
    {
    }
    QString Problem;
};
} // namespace

// Lives on the main thread and turns the thread's posted events into the callers' calls.
class TDatabaseStart::TReceiver : public QObject {
public:
    TReceiver(TDatabaseStart& owner, QObject* context, std::function<void()> opened, std::function<void()> waiting,
              std::function<void(const QString&)> damaged)
        : QObject(context)
        , FOwner(owner)
        , FOpened(std::move(opened))
        , FWaiting(std::move(waiting))
        , FDamaged(std::move(damaged))
    {
    }
    ~TReceiver() override
    {
        std::lock_guard lock(FOwner.FMutex);
        FOwner.FReceiver = nullptr;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == OpenedEvent) {
            FOpened();
            return true;
        }
        if (event->type() == WaitingEvent) {
            FWaiting();
            return true;
        }
        if (event->type() == DamagedEvent) {
            FOwner.Data().Db().Refuse(static_cast<TProblemEvent*>(event)->Problem);
            FDamaged(static_cast<TProblemEvent*>(event)->Problem);
            return true;
        }
        return QObject::event(event);
    }

private:
    TDatabaseStart& FOwner;
    std::function<void()> FOpened;
    std::function<void()> FWaiting;
    std::function<void(const QString&)> FDamaged;
};

TDatabaseStart::TDatabaseStart(std::unique_ptr<TDataMain> data)
    : FData(std::move(data))
{
}

TDatabaseStart::~TDatabaseStart()
{
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FStop.notify_all();
    if (!FThread.joinable())
        return;
    FData->Db().CancelIntegrityCheck();
    FThread.join();
}

void TDatabaseStart::Start()
{
    if (!FThread.joinable())
        FThread = std::thread([this] { Run(); });
}

void TDatabaseStart::StartAfterFirstPaint(TFrm_ToolBar& window, std::chrono::milliseconds unpainted)
{
    QObject::connect(&window, &TFrm_ToolBar::FirstPainted, &window, [this] { Start(); }, Qt::QueuedConnection);
    QTimer::singleShot(unpainted, &window, [this] { Start(); });
}

bool TDatabaseStart::IsOpen() const
{
    std::lock_guard lock(FMutex);
    return FOpen;
}

bool TDatabaseStart::OpenWhenFree()
{
    FData->OpenDatabase();
    bool said = false;
    while (FData->Db().LockedAtOpen()) {
        std::unique_lock lock(FMutex);
        if (!std::exchange(said, true) && FReceiver)
            Post(WaitingEvent);
        if (FStop.wait_for(lock, FRetryPause, [this] { return FStopping; }))
            return false;
        lock.unlock();
        // The first try waited its deadline; the next ones only look whether the lock is gone.
        FData->Db().SetOpenDeadline(std::chrono::milliseconds(0));
        FData->OpenDatabase();
    }
    return true;
}

void TDatabaseStart::Run()
{
    if (!OpenWhenFree())
        return;
    {
        std::lock_guard lock(FMutex);
        FOpen = true;
        if (FReceiver)
            Post(OpenedEvent);
    }
    const QString problem = FData->CheckDatabase();
    std::lock_guard lock(FMutex);
    if (!problem.isEmpty() && FReceiver && !FStopping)
        Post(DamagedEvent, problem);
}

// Under FMutex, with a receiver. Posting an event is safe from any thread and makes no QObject.
void TDatabaseStart::Post(int what, const QString& problem)
{
    const auto type = static_cast<QEvent::Type>(what);
    QCoreApplication::postEvent(FReceiver, type == DamagedEvent ? new TProblemEvent(type, problem) : new QEvent(type));
}

void TDatabaseStart::Report(QObject* context, std::function<void()> opened, std::function<void()> waiting,
                            std::function<void(const QString&)> damaged)
{
    auto* receiver = new TReceiver(*this, context, std::move(opened), std::move(waiting), std::move(damaged));
    std::lock_guard lock(FMutex);
    FReceiver = receiver;
    if (FOpen)
        Post(OpenedEvent);
}

} // namespace almanova
