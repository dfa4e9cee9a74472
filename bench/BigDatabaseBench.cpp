// What the main thread spends on a day click and on a save when the database holds 1,000,000 long
// memos (about 1.2 GB): with the file's check running on another thread too, as right after start-up.
// The database is built once per run, in one statement, in a temporary folder.
#include "core/AppPath.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/FilePlaces.h"
#include "mainwindow/Frm_ToolBar.h"
#include "mainwindow/MemoPanel.h"
#include "monthview/DateGrid.h"
#include "storage/MemoStore.h"
#include "storage/Settings.h"
#include "storage/SqlLiteDB.h"
#include "tests/support/Frm_ToolBarTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <thread>

namespace almanova {
namespace {

const QString Password = settings::DefaultDatabasePassword.toString();
constexpr int Memos = 1000000;

// 1,000,000 days from 0001-01-01 on, a memo of about 1,050 bytes on each (the memos of December 2019
// among them), and the window on that month.
class TBigDatabase {
public:
    TBigDatabase()
        : FClock(QDateTime(QDate(2019, 12, 15), QTime(10, 0)))
    {
        SetAppPath(FDir.path() + u'/');
        SetFilePlaces(PortablePlaces(FDir.path()));
        // No holiday source: nothing is fetched from outside the machine.
        QFile ini(FDir.path() + QStringLiteral("/Almanova.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Holiday]\r\nSource=\r\n");
        ini.close();
        QElapsedTimer clock;
        clock.start();
        if (!FDb.Open(File(), Password))
            std::fprintf(stderr, "the database did not open\n");
        const QString memo = QStringLiteral("买菜，开会，给家里打电话，").repeated(27) + QStringLiteral("\r\n第二行 ");
        FDb.StartTransaction();
        for (int x = 0; x < Memos; ++x)
            SaveMemo(FDb, TMemoKind::Day, DayKey(QDate(1, 1, 1).addDays(x)), memo + QString::number(x), false);
        FDb.Commit();
        std::fprintf(stderr, "built %d memos, %.2f GB, in %.1f s\n", Memos,
                     double(QFileInfo(File()).size()) / 1e9, double(clock.elapsed()) / 1000);
        FWindow = std::make_unique<TFrm_ToolBar>(FDb, FDir.path() + QStringLiteral("/Almanova.ini"));
        FWindow->show();
        ClickDay(1); // the panel's controls are built by the first click
    }

    QString File() const { return FDir.path() + u'/' + DatabaseFileName; }
    TSqlLiteDB& Db() { return FDb; }
    TMemoPanel& Panel() { return *Inside(*FWindow).R_Memo; }

    void ClickDay(int day)
    {
        const TRectF r = Inside(*FWindow).DateGrid()->Cells.Items.GetItem(day - 1).Rect;
        QTest::mouseClick(Inside(*FWindow).R_ToolBar, Qt::LeftButton, {},
                          QPoint(qRound((r.Left + r.Right) / 2), qRound((r.Top + r.Bottom) / 2)));
    }
    void Save(int i)
    {
        Panel().Edt_Memo->setPlainText(QStringLiteral("改过的备忘 %1").arg(i));
        Panel().Btn_SaveMemoClick();
    }
    // Until a save that waited for the check has come back.
    void SettleSave()
    {
        while (!Panel().Btn_SaveMemo->isEnabled())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

private:
    TScopedClock FClock;
    QTemporaryDir FDir;
    TSqlLiteDB FDb;
    std::unique_ptr<TFrm_ToolBar> FWindow;
};

// Made by the first benchmark that runs; gone before the application object.
std::unique_ptr<TBigDatabase> TheDatabase;

TBigDatabase& Database()
{
    if (!TheDatabase)
        TheDatabase = std::make_unique<TBigDatabase>();
    return *TheDatabase;
}

void BM_DayClick(benchmark::State& state)
{
    TBigDatabase& db = Database();
    int day = 0;
    for (auto _ : state) {
        db.ClickDay(day % 31 + 1);
        ++day;
        if (db.Panel().Edt_Memo->toPlainText().isEmpty())
            state.SkipWithError("every day of the month holds a memo");
    }
}
BENCHMARK(BM_DayClick)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    TBigDatabase& db = Database();
    db.ClickDay(20);
    int i = 0;
    for (auto _ : state)
        db.Save(++i);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// One save right after the check of the whole file began; its time is the main thread's only.
void BM_SaveDuringTheCheck(benchmark::State& state)
{
    TBigDatabase& db = Database();
    db.ClickDay(21);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::thread check([&db] { db.Db().CheckIntegrity(db.File(), Password); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // well into the file's pages
        state.ResumeTiming();
        db.Save(++i);
        state.PauseTiming();
        check.join();
        db.SettleSave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveDuringTheCheck)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
} // namespace almanova

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    almanova::TheDatabase.reset();
    return 0;
}
