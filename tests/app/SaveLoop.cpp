// A program that saves and saves: day memos, notes and settings, as the widget stores them, printing
// "saved <n>" once save n has returned. The crash test kills it at a random moment.
#include "app/DataMain.h"
#include "core/DateFormat.h"
#include "storage/IniFile.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace almanova;
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TDataMain data(QString::fromLocal8Bit(argv[1]));
    TSqlLiteDB& db = data.Db();
    if (!db.Connected())
        return 3;
    const QString memo = QStringLiteral("买菜\r\n开会 V\r\n") + QString(300, u'备');
    for (int n = 1;; ++n) {
        const QString day = DayKey(QDate(2000, 1, 1).addDays(n));
        db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {memo, day});
        db.DOSQL(QStringLiteral("update RJ_Table Set F_Memo=:memo where F_Date=:date"), {memo + u'!', day});
        db.DOSQL(QStringLiteral("INSERT INTO Note_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                 {QStringLiteral("note %1").arg(n), QStringLiteral("2019-05-01 08:03:09")});
        WriteIni(QStringLiteral("Main"), QStringLiteral("FormLeft"), QString::number(n), data.IniFile());
        WriteIni(QStringLiteral("Main"), QStringLiteral("BackFile"), QStringLiteral("/pictures/") + QString(200, u'x')
                 + QStringLiteral(".png"), data.IniFile());
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
