/*
 * Opens and checks the database on a background thread and tells the main thread how it went
 * through posted events. Start settles the key first, with keyring callbacks on the main thread
 * where the places use a keyring; each of their branches ends in StartThread. Run then opens the
 * file, moves it to the stored key, announces the opening and checks the pages. FOpen, FStopping
 * and FReceiver are shared by both threads and guarded by FMutex.
 */
#include "app/DatabaseStart.h"

#include "core/Log.h"
#include "mainwindow/Frm_ToolBar.h"
#include "platform/KeyRing.h"
#include "storage/DatabaseKey.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace almanova {
namespace {
const QEvent::Type OpenedEvent = static_cast<QEvent::Type>(QEvent::User + 17);
const QEvent::Type DamagedEvent = static_cast<QEvent::Type>(QEvent::User + 18);
const QEvent::Type WaitingEvent = static_cast<QEvent::Type>(QEvent::User + 19);

// Carries the check's text to the main thread. TReceiver::event casts by type alone, so a
// DamagedEvent has to be built as this struct, as Post does.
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
    // Runs when the context deletes its children. Under the mutex the thread has either posted
    // already, and Qt drops events pending for a deleted object, or it finds null and posts
    // nothing. The owner must therefore outlive the context.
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
        // Set under the mutex, so the thread cannot miss it between testing FStopping and going to
        // sleep in OpenWhenFree.
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FStop.notify_all();
    if (!FThread.joinable())
        return;
    FData->Db().CancelIntegrityCheck();
    // Joined while FKeyContext still exists, because Run may be queuing a call to it. A call still
    // pending is dropped when the context is destroyed.
    FThread.join();
}

void TDatabaseStart::Start()
{
    // StartAfterFirstPaint arranges two calls, from the paint and from the timer, and the later
    // one ends here. Assigning to FThread while it is joinable would terminate the program.
    if (std::exchange(FStarted, true))
        return;
    if (!FData->UsesKeyRing())
        return StartThread();
    FKeyContext = std::make_unique<QObject>();
    ReadKey();
}

void TDatabaseStart::ReadKey()
{
    // Only a missing entry leads to a new key. An unreachable keyring or an entry of the wrong
    // form leaves the entry untouched, since a file may already be under the key it held.
    ReadSecret(FData->KeyRingName(), FKeyContext.get(), [this](const TKeyRingAnswer& answer) {
        using TState = TKeyRingAnswer::TState;
        if (answer.State == TState::Missing)
            return StoreNewKey();
        if (answer.State == TState::Unreachable)
            return UseSettingsPassword(answer.Problem);
        if (!IsRawKey(answer.Secret))
            return UseSettingsPassword(QStringLiteral("the keyring's entry is no key"));
        FData->SetStoredKey(answer.Secret);
        StartThread();
    });
}

// The new key is stored and read back before the file is moved to it: a kill in between leaves a file
// under the password, which the next start moves to the stored key.
void TDatabaseStart::StoreNewKey()
{
    const QString key = NewRawKey();
    // The key is captured by value: the answer may come after this function has returned.
    WriteSecret(FData->KeyRingName(), key, FKeyContext.get(), [this, key](const QString& problem) {
        if (!problem.isEmpty())
            return UseSettingsPassword(problem);
        Step(TKeyStep::Written);
        ReadSecret(FData->KeyRingName(), FKeyContext.get(), [this, key](const TKeyRingAnswer& answer) {
            // A differing secret may come without a problem text, so that case gets its own
            // wording for the log.
            if (answer.State != TKeyRingAnswer::TState::Found || answer.Secret != key)
                return UseSettingsPassword(answer.Problem.isEmpty() ? QStringLiteral("the key did not read back")
                                                                    : answer.Problem);
            Step(TKeyStep::ReadBack);
            FData->SetStoredKey(key);
            StartThread();
        });
    });
}

void TDatabaseStart::UseSettingsPassword(const QString& problem)
{
    FKeyInSettingsFile = true;
    WriteLog(QStringLiteral(" 提示:[桌面钥匙环不可用(") + problem + QStringLiteral(")，数据库密码仍存放在设置文件中]"),
             LogFileName);
    StartThread();
}

// What the main thread wrote to FData before this, such as the stored key, is visible to the new
// thread without a lock.
void TDatabaseStart::StartThread() { FThread = std::thread([this] { Run(); }); }

void TDatabaseStart::Step(TKeyStep step)
{
    if (FKeyWatch)
        FKeyWatch(step);
}

void TDatabaseStart::StartAfterFirstPaint(TFrm_ToolBar& window, std::chrono::milliseconds unpainted)
{
    // The window is the context of both the connection and the timer, so neither calls Start once
    // it is gone.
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
        // Gives true when stopping and false when the pause, 2000 ms by default, has run out. The
        // mutex is free during the wait, so IsOpen does not block the main thread.
        if (FStop.wait_for(lock, FRetryPause, [this] { return FStopping; }))
            return false;
        // Released before the next try, which may take long; IsOpen and Report need the mutex
        // meanwhile.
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
    // Done before FOpen is set, while the main thread still has to keep off the database.
    const TDataMain::TKeyMove move = FData->MoveToStoredKey();
    if (move == TDataMain::TKeyMove::Moved)
        Step(TKeyStep::Moved);
    // The settings file is the main thread's to write; a kill may have come before it was.
    if (move != TDataMain::TKeyMove::NotUnderStoredKey) {
        QMetaObject::invokeMethod(
            FKeyContext.get(),
            [this] {
                if (FData->ForgetSettingsPassword())
                    Step(TKeyStep::PasswordForgotten);
            },
            Qt::QueuedConnection);
    }
    {
        // Setting FOpen and looking for the receiver under one lock pairs with Report: if Report
        // came first, the event is posted here; if it comes later, it sees FOpen and posts the
        // event itself. Neither order loses or doubles it.
        std::lock_guard lock(FMutex);
        FOpen = true;
        if (FReceiver)
            Post(OpenedEvent);
    }
    const QString problem = FData->CheckDatabase();
    std::lock_guard lock(FMutex);
    // The destructor sets FStopping before it cancels the check, so the result of a cancelled
    // check is not reported as damage.
    if (!problem.isEmpty() && FReceiver && !FStopping)
        Post(DamagedEvent, problem);
}

// Under FMutex, with a receiver. Posting an event is safe from any thread and makes no QObject.
void TDatabaseStart::Post(int what, const QString& problem)
{
    const auto type = static_cast<QEvent::Type>(what);
    // Qt takes ownership of a posted event and deletes it, hence the plain new. The held mutex
    // keeps the receiver from being destroyed during the call.
    QCoreApplication::postEvent(FReceiver, type == DamagedEvent ? new TProblemEvent(type, problem) : new QEvent(type));
}

void TDatabaseStart::Report(QObject* context, std::function<void()> opened, std::function<void()> waiting,
                            std::function<void(const QString&)> damaged)
{
    // Owned by context through QObject's parent link; FReceiver only points to it.
    auto* receiver = new TReceiver(*this, context, std::move(opened), std::move(waiting), std::move(damaged));
    std::lock_guard lock(FMutex);
    FReceiver = receiver;
    if (FOpen)
        Post(OpenedEvent);
}

} // namespace almanova
