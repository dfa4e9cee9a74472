/*
 * Fixes where the run's files lie, reads the database password from the settings file, and opens
 * and checks the database with it. The OpenLater constructor stops before the opening, so that
 * OpenDatabase and then CheckDatabase can run on another thread; the others open at once.
 */
#include "app/DataMain.h"

#include "core/AppPath.h"
#include "core/FilePlaces.h"
#include "core/Log.h"
#include "storage/Settings.h"

#include <exception>

namespace almanova {

QString DatabasePassword(const QString& iniFile)
{
    return TSettings(iniFile).Read(settings::DatabasePassword);
}

TDataMain::TDataMain(const QString& appPath)
    : TDataMain(PortablePlaces(appPath))
{
}

TDataMain::TDataMain(const TFilePlaces& places)
    : TDataMain(places, OpenLater)
{
    OpenDatabase();
    FPassword.clear();
}

TDataMain::TDataMain(const TFilePlaces& places, OpenLaterTag)
{
    SetFilePlaces(places);
    FAppPath = places.Data;
    FIniFile = places.Settings + SettingsFileName;
    FPassword = DatabasePassword(FIniFile);
    FDb = std::make_unique<TSqlLiteDB>();
}

void TDataMain::OpenDatabase()
{
    // An exception that left the start-up's thread would end the program through std::terminate.
    try {
        // A database that cannot be opened is logged by Open; the program runs on without it.
        FDb->Open(DatabaseFile(), FPassword);
    } catch (const std::exception& e) {
        WriteLog(QStringLiteral(" Err:[初始化数据库错误:") + QString::fromLocal8Bit(e.what()) + u']',
                         LogFileName);
    }
}

QString TDataMain::CheckDatabase()
{
    QString problem;
    // Without a connection the problem stays empty: a file that did not open is not reported as
    // damaged.
    if (FDb->Connected())
        problem = FDb->CheckIntegrity(DatabaseFile(), FPassword);
    FPassword.clear();
    return problem;
}

QString TDataMain::DatabaseFile() const { return FAppPath + DatabaseFileName; }

TDataMain::~TDataMain() = default;

} // namespace almanova
