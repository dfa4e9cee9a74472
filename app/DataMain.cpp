#include "app/DataMain.h"

#include "core/AppPath.h"
#include "core/FilePlaces.h"
#include "core/Log.h"
#include "storage/IniFile.h"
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
    FPortable = places.Portable;
    FIniFile = places.Settings + SettingsFileName;
    FPassword = DatabasePassword(FIniFile);
    FDb = std::make_unique<TSqlLiteDB>();
}

void TDataMain::OpenDatabase()
{
    // A file still under the password (a kill before its move to the stored key) opens with that;
    // a locked one is taken to be under the stored key, as it is after the first start.
    FKey = FStoredKey.isEmpty() || TSqlLiteDB::TryKey(DatabaseFile(), FStoredKey) == TSqlLiteDB::TKeyFit::Refused
        ? FPassword
        : FStoredKey;
    try {
        // A database that cannot be opened is logged by Open; the program runs on without it.
        FDb->Open(DatabaseFile(), FKey);
    } catch (const std::exception& e) {
        WriteLog(QStringLiteral(" Err:[初始化数据库错误:") + QString::fromLocal8Bit(e.what()) + u']',
                         LogFileName);
    }
}

TDataMain::TKeyMove TDataMain::MoveToStoredKey()
{
    if (FStoredKey.isEmpty() || !FDb->Connected())
        return TKeyMove::NotUnderStoredKey;
    const bool moving = FKey != FStoredKey;
    // A file this run may not write keeps its password until a run that may.
    if (moving && WriteRefused(DatabaseFile()))
        return TKeyMove::NotUnderStoredKey;
    if (moving) {
        if (!FDb->Rekey(FStoredKey))
            return TKeyMove::NotUnderStoredKey;
        FKey = FStoredKey;
    }
    if (TSqlLiteDB::TryKey(DatabaseFile(), FStoredKey) != TSqlLiteDB::TKeyFit::Opens)
        return TKeyMove::NotUnderStoredKey;
    return moving ? TKeyMove::Moved : TKeyMove::AlreadyUnder;
}

bool TDataMain::ForgetSettingsPassword() const
{
    const QString section = settings::DatabasePassword.Section.toString();
    const QString key = settings::DatabasePassword.Key.toString();
    return FindIni(section, key, FIniFile).has_value() && RemoveIni(section, key, FIniFile);
}

QString TDataMain::CheckDatabase()
{
    QString problem;
    if (FDb->Connected())
        problem = FDb->CheckIntegrity(DatabaseFile(), FKey);
    FPassword.clear();
    FStoredKey.clear();
    FKey.clear();
    return problem;
}

QString TDataMain::DatabaseFile() const { return FAppPath + DatabaseFileName; }

TDataMain::~TDataMain() = default;

} // namespace almanova
