// The database on the start-up path and under the month view: opening an existing file (the key
// derivation included) with its first query, and the month's memo marks on thirty years of memos.
#include "core/AppPath.h"
#include "core/DateFormat.h"
#include "core/FilePlaces.h"
#include "storage/Settings.h"
#include "storage/FestivalStore.h"
#include "storage/MemoStore.h"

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
            SaveMemo(db, TMemoKind::Day, DayKey(day), QStringLiteral("买菜\r\n开会 V"), false);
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
        benchmark::DoNotOptimize(Festivals(db));
    }
}
BENCHMARK(BM_OpenAndFirstQuery)->Unit(benchmark::kMillisecond);

void BM_MonthMemoQuery(benchmark::State& state)
{
    TSqlLiteDB db;
    db.Open(Database().File(), Password);
    for (auto _ : state) {
        const QList<TMemoMark> marks = MonthMemoMarks(db, QStringLiteral("2019-05"));
        benchmark::DoNotOptimize(marks);
        if (marks.size() != 31)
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
