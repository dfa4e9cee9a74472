#pragma once

#include "core/FilePlaces.h"
#include "storage/SqlLiteDB.h"

#include <QString>
#include <memory>

namespace almanova {

// The program's data module: where its files live and the one open database.
class TDataMain {
public:
    // appPath: a portable program's directory (the executable's, or a test's temporary one). Opens the
    // database at once.
    explicit TDataMain(const QString& appPath);
    // The places chosen at start-up; they become the places of this run. Opens the database at once.
    explicit TDataMain(const TFilePlaces& places);
    // For the start-up: the places are set and the password is read from the settings file here, on
    // the calling thread; the database (not yet connected) waits for OpenDatabase, then CheckDatabase.
    struct OpenLaterTag {};
    static constexpr OpenLaterTag OpenLater{};
    TDataMain(const TFilePlaces& places, OpenLaterTag);
    ~TDataMain();
    TDataMain(const TDataMain&) = delete;
    TDataMain& operator=(const TDataMain&) = delete;

    // Opens the database; a failure is logged and the program runs on without it. Creates no QObject
    // (Qt takes the thread that makes the first QObject for its main thread), so the start-up runs it
    // on a thread of its own while the application object is being built. Call once, or again while
    // the database says it was locked at the opening.
    void OpenDatabase();
    // After OpenDatabase: checks every page of the open file (see TSqlLiteDB::CheckIntegrity) and then
    // forgets the keys. Empty when sound; the caller refuses a damaged file. Creates no QObject.
    QString CheckDatabase();

    // Per-user places keep the database's key in the desktop keyring, under KeyRingName; a portable
    // folder, which moves between machines, keeps the settings file's password.
    bool UsesKeyRing() const { return !FPortable; }
    QString KeyRingName() const { return DatabaseFile(); }
    // Before OpenDatabase: the raw key the keyring holds (see DatabaseKey.h). OpenDatabase then opens
    // the file with it, or, while the file is still under the settings file's password, with that.
    void SetStoredKey(const QString& key) { FStoredKey = key; }
    // After OpenDatabase, on the database's thread: moves a file opened with the password to the stored
    // key and checks that it opens with that key.
    enum class TKeyMove { NotUnderStoredKey, AlreadyUnder, Moved };
    TKeyMove MoveToStoredKey();
    // Once the file is under the stored key, the settings file's password goes; false when it held none.
    // Main thread.
    bool ForgetSettingsPassword() const;

    const QString& AppPath() const { return FAppPath; }
    const QString& IniFile() const { return FIniFile; }
    TSqlLiteDB& Db() { return *FDb; }

private:
    QString DatabaseFile() const;

    QString FAppPath;
    QString FIniFile;
    bool FPortable = true;
    QString FPassword;  // the settings file's
    QString FStoredKey; // the keyring's
    QString FKey;       // the one the file opened with
    std::unique_ptr<TSqlLiteDB> FDb;
};

// The database password from the settings file (settings::DatabasePassword).
QString DatabasePassword(const QString& iniFile);

} // namespace almanova
