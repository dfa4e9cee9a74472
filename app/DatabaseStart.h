#pragma once

#include "app/DataMain.h"

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace almanova {

// The database's own thread at start-up: it opens the database (mostly the password's key
// derivation) while the toolkit starts and the first month is painted, and once asked (after that
// paint) checks every page of the file. The thread creates no QObject, since Qt takes the thread that
// makes the first one for its main thread; it reports to the main thread through posted events.
// Until Opened has run, nothing may use the data module's database.
class TDatabaseStart {
public:
    explicit TDatabaseStart(std::unique_ptr<TDataMain> data);
    // Stops a running check and waits for the thread.
    ~TDatabaseStart();
    TDatabaseStart(const TDatabaseStart&) = delete;
    TDatabaseStart& operator=(const TDatabaseStart&) = delete;

    TDataMain& Data() { return *FData; }
    // The opening has ended (successfully or not); any thread.
    bool IsOpen() const;

    // Main thread, with the application object: opened runs there once the opening has ended (soon
    // after this call when it already has); damaged runs there when the check finds the file damaged,
    // after the database has refused it. Both stop when context is destroyed.
    void Report(QObject* context, std::function<void()> opened, std::function<void(const QString&)> damaged);
    // The database's thread, while it runs.
    std::thread::id ThreadId() const { return FThread.get_id(); }
    // Lets the check begin once the database is open (after the first paint). Main thread.
    void StartCheck();

private:
    class TReceiver;
    void Run();
    void Post(int what, const QString& problem = {});

    std::unique_ptr<TDataMain> FData;
    mutable std::mutex FMutex;
    std::condition_variable FWake;
    bool FOpen = false;
    bool FCheckWanted = false;
    bool FStopping = false;
    TReceiver* FReceiver = nullptr; // set and cleared by the main thread under FMutex
    std::thread FThread;
};

} // namespace almanova
