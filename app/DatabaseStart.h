#pragma once

#include "app/DataMain.h"

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace almanova {

class TFrm_ToolBar;

// The database's own thread at start-up. Started once the first month is on the screen, it opens the
// database (mostly the password's key derivation; on a file made by an older version also its new
// indexes) and then checks every page of the file, while the main thread stays free for the user. A
// file another program still holds locked at the open deadline is tried again in the background
// until it is free; saves made while the check runs are written here after it. It starts after that paint rather than beside the toolkit's
// start: a second running thread slows the main thread's library loading (every copy-on-write fault
// then flushes the other core's TLB), competes for the core on small machines, and the cipher's set-up
// alone adds about 3 MB before anything is on the screen. The thread has no event loop and creates no
// QObject; it reports to the main thread through posted events. Until Opened has run, nothing may use
// the data module's database.
class TDatabaseStart {
public:
    explicit TDatabaseStart(std::unique_ptr<TDataMain> data);
    // Stops a running check and waits for the thread, if it was started.
    ~TDatabaseStart();
    TDatabaseStart(const TDatabaseStart&) = delete;
    TDatabaseStart& operator=(const TDatabaseStart&) = delete;

    TDataMain& Data() { return *FData; }
    // The opening has ended (successfully or not); any thread.
    bool IsOpen() const;

    // Main thread, with the application object: opened runs there once the opening has ended (soon
    // after this call when it already has); waiting runs there once when the file is still locked at
    // the first deadline (the thread goes on trying; opened follows once it is free); damaged runs
    // there when the check finds the file damaged, after the database has refused its writes. All
    // stop when context is destroyed.
    void Report(QObject* context, std::function<void()> opened, std::function<void()> waiting,
                std::function<void(const QString&)> damaged);
    // Starts the thread: it opens the database, then checks it. Per-user places first read the
    // database's key from the keyring, asynchronously; on the first start with a reachable keyring a
    // new key is stored there and read back, the thread moves the file to it, and only then the
    // settings file's password goes. Without a keyring the settings file's password stays in use,
    // and the log says so once. Main thread; later calls do nothing.
    void Start();
    // The steps of the key's move, each once it is done: a kill after any of them leaves a file that
    // opens with the stored key or with the settings file's password.
    enum class TKeyStep { Written, ReadBack, Moved, PasswordForgotten };
    // Before Start: watch runs after each step, on the thread that did it.
    void WatchKeySteps(std::function<void(TKeyStep)> watch) { FKeyWatch = std::move(watch); }
    // The keyring could not be used this run: the key lies in the settings file. Main thread.
    bool KeyInSettingsFile() const { return FKeyInSettingsFile; }
    // Starts once the window's month is first painted (queued: after the frame went to the display),
    // or after unpainted when the platform never paints it (a window on a workspace not shown).
    void StartAfterFirstPaint(TFrm_ToolBar& window, std::chrono::milliseconds unpainted = UnpaintedStart);
    static constexpr std::chrono::milliseconds UnpaintedStart{1000};
    // The pause between two tries of a locked file (each try derives the key again). Before Start.
    void SetRetryPause(std::chrono::milliseconds pause) { FRetryPause = pause; }
    // The database's thread, once started.
    std::thread::id ThreadId() const { return FThread.get_id(); }

private:
    class TReceiver;
    void Run();
    void Post(int what, const QString& problem = {});

    // Main thread: the key from the keyring, then the thread.
    void ReadKey();
    void StoreNewKey();
    void UseSettingsPassword(const QString& problem);
    void StartThread();
    void Step(TKeyStep step);

    std::unique_ptr<TDataMain> FData;
    std::unique_ptr<QObject> FKeyContext; // the keyring's answers come to it; main thread
    std::function<void(TKeyStep)> FKeyWatch;
    bool FStarted = false;
    bool FKeyInSettingsFile = false;
    // Opens the database, trying again while it is locked; false when stopped meanwhile.
    bool OpenWhenFree();

    std::chrono::milliseconds FRetryPause{2000};
    mutable std::mutex FMutex;
    std::condition_variable FStop;
    bool FOpen = false;
    bool FStopping = false;
    TReceiver* FReceiver = nullptr; // set and cleared by the main thread under FMutex
    std::thread FThread;
};

} // namespace almanova
