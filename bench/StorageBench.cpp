// The database on the start-up path and under the month view: opening an existing file (the key
// derivation included) with its first query, and the month's memo marks on thirty years of memos.
#include "core/AppPath.h"
#include "core/DateFormat.h"
#include "core/FilePlaces.h"
#include "storage/Settings.h"
#include "storage/SqlLiteDB.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace almanova {
namespace {

const QString Password = settings::DefaultDatabasePassword.toString();

// A database holding one memo a day for 30 years: 10,958 rows.
class TThirtyYears {
public:
    TThirtyYears()
    {
        SetAppPath(FDir.path());
        TSqlLiteDB db;
        db.Open(File(), Password);
        db.StartTransaction();
        for (QDate day(1995, 1, 1); day <= QDate(2024, 12, 31); day = day.addDays(1))
            db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                     {QStringLiteral("买菜\r\n开会 V"), DayKey(day)});
        db.Commit();
    }
    QString File() const { return FDir.path() + u'/' + DatabaseFileName; }

private:
    QTemporaryDir FDir;
};

const TThirtyYears& Database()
{
    static const TThirtyYears database;
    return database;
}

void BM_OpenAndFirstQuery(benchmark::State& state)
{
    const QString file = Database().File();
    for (auto _ : state) {
        TSqlLiteDB db;
        db.Open(file, Password);
        std::unique_ptr<TSqlQuery> q;
        db.GetSQL(q, QStringLiteral("select F_Name,F_Type,F_Date from JR_Table order by F_Date"));
        benchmark::DoNotOptimize(q->Eof());
    }
}
BENCHMARK(BM_OpenAndFirstQuery)->Unit(benchmark::kMillisecond);

void BM_MonthMemoQuery(benchmark::State& state)
{
    TSqlLiteDB db;
    db.Open(Database().File(), Password);
    for (auto _ : state) {
        std::unique_ptr<TSqlQuery> q;
        db.GetSQL(q, QStringLiteral("select F_ID,F_Date from RJ_Table where substr(F_Date,1,7)='2019-05' order by F_Date"));
        int rows = 0;
        for (; !q->Eof(); q->Next()) {
            benchmark::DoNotOptimize(q->FieldByName(QStringLiteral("F_ID")));
            benchmark::DoNotOptimize(q->FieldByName(QStringLiteral("F_Date")));
            ++rows;
        }
        if (rows != 31)
            state.SkipWithError("the month holds 31 memos");
    }
}
BENCHMARK(BM_MonthMemoQuery)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace almanova

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
