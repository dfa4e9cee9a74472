// Kills a program in the middle of its saves, again and again: the database must stay whole, every
// save that had returned must be there, and the settings file must never be half-written.
#include "core/DateFormat.h"
#include "storage/IniFile.h"
#include "storage/SqlLiteDB.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TempAppDir.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>

namespace almanova {
namespace {

using test::TTempAppDir;

// The number of the last save the program reported as done.
int LastReportedSave(const QByteArray& output)
{
    int last = 0;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("saved "))
            last = line.mid(6).toInt();
    }
    return last;
}

QString One(TSqlLiteDB& db, const QString& sql, const QString& field)
{
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, sql);
    return q->FieldByName(field);
}

TEST(CrashSafetyTest, KilledMidSaveLosesNothingThatWasSaved)
{
    TTempAppDir dir;
    const QString expectedBackFile = QStringLiteral("/pictures/") + QString(200, u'x') + QStringLiteral(".png");
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        QProcess program;
        program.start(QStringLiteral(ALMANOVA_SAVE_LOOP), {dir.Path()});
        ASSERT_TRUE(program.waitForStarted(5000));
        // Wait for the first save, then kill it at some moment of the following ones.
        ASSERT_TRUE(QTest::qWaitFor([&program] { return program.canReadLine(); }, 20000));
        QTest::qWait(QRandomGenerator::global()->bounded(20, 200));
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(5000));
        const int saved = LastReportedSave(program.readAllStandardOutput());
        ASSERT_GT(saved, 0);

        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(dir.File(QStringLiteral("myData.sdb")), test::TestPassword));
        EXPECT_EQ(One(db, QStringLiteral("PRAGMA integrity_check"), QStringLiteral("integrity_check")), "ok");
        for (int n = 1; n <= saved; ++n) {
            const QString day = DayKey(QDate(2000, 1, 1).addDays(n));
            const QString memo = One(db, "select F_Memo from RJ_Table where F_Date='" + day + "' order by F_ID",
                                     QStringLiteral("F_Memo"));
            ASSERT_TRUE(memo.endsWith(u'!')) << "save " << n << " of " << saved;
            ASSERT_FALSE(One(db, QStringLiteral("select F_ID from Note_Table where F_Memo='note %1'").arg(n),
                             QStringLiteral("F_ID"))
                             .isEmpty());
        }
        // The settings file holds a whole value of the last save or of the one after it.
        const QString ini = dir.File(QStringLiteral("Almanova.ini"));
        const int left = ReadIni(QStringLiteral("Main"), QStringLiteral("FormLeft"), ini).toInt();
        EXPECT_GE(left, saved);
        EXPECT_LE(left, saved + 1);
        EXPECT_EQ(ReadIni(QStringLiteral("Main"), QStringLiteral("BackFile"), ini), expectedBackFile);
    }
}

} // namespace
} // namespace almanova
