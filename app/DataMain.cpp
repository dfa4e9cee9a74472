#include "app/DataMain.h"

#include "core/AppPath.h"
#include "storage/IniFile.h"

#include <exception>

namespace almanova {

QString DatabasePassword(const QString& iniFile)
{
    const QString stored = ReadIni(QStringLiteral("Database"), QStringLiteral("Password"), iniFile);
    return stored.isEmpty() ? QStringLiteral("382640") : stored;
}

TDataMain::TDataMain(const QString& appPath)
    : TDataMain(appPath, OpenLater)
{
    OpenDatabase();
}

TDataMain::TDataMain(const QString& appPath, OpenLaterTag)
{
    SetAppPath(appPath);
    FAppPath = almanova::AppPath();
    FIniFile = FAppPath + QStringLiteral("Almanova.ini");
    FPassword = DatabasePassword(FIniFile);
}

void TDataMain::OpenDatabase()
{
    try {
        FDb = std::make_unique<TSqlLiteDB>();
        // A database that cannot be opened is logged by Open; the program runs on without it.
        FDb->Open(FAppPath + QStringLiteral("myData.sdb"), FPassword);
    } catch (const std::exception& e) {
        TSqlLiteDB::wLog(QStringLiteral(" Err:[初始化数据库错误:") + QString::fromLocal8Bit(e.what()) + u']',
                         QStringLiteral("Log.txt"));
        if (!FDb)
            FDb = std::make_unique<TSqlLiteDB>();
    }
    FPassword.clear();
}

TDataMain::~TDataMain() = default;

} // namespace almanova
