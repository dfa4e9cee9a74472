#pragma once

#include "core/FilePlaces.h"
#include "storage/SqlLiteDB.h"

#include <QString>
#include <memory>

namespace almanova {

// The program's data module: where its files live and the one open database.
class TDataMain {
public:
    // appPath: a portable program's directory (the executable's, or a test's temporary one).
    explicit TDataMain(const QString& appPath);
    // The places chosen at start-up; they become the places of this run.
    explicit TDataMain(const TFilePlaces& places);
    ~TDataMain();
    TDataMain(const TDataMain&) = delete;
    TDataMain& operator=(const TDataMain&) = delete;

    const QString& AppPath() const { return FAppPath; }
    const QString& IniFile() const { return FIniFile; }
    TSqlLiteDB& Db() { return *FDb; }

private:
    QString FAppPath;
    QString FIniFile;
    std::unique_ptr<TSqlLiteDB> FDb;
};

// The database password from the settings file (settings::DatabasePassword).
QString DatabasePassword(const QString& iniFile);

} // namespace almanova
