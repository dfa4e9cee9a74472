// The month view's two per-event costs: building a month (Init, with its two queries) on a well-filled
// database, and painting it (DrawGrid) with weather icons and a large background picture.
#include "core/AppPath.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/FilePlaces.h"
#include "monthview/DateGrid.h"
#include "monthview/QtCanvas.h"
#include "monthview/SongFont.h"
#include "storage/Settings.h"
#include "storage/FestivalStore.h"
#include "storage/MemoStore.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

namespace almanova {
namespace {

const QDate Shown(2019, 5, 1);

// A program directory with a database of 1,000 user festivals and one memo a day for the 30 years
// 2000 to 2029 (10,958 rows), six weather icons and a 4000 x 3000 background picture.
class TWorld {
public:
    TWorld()
    {
        SetAppPath(FDir.path());
        QDir(FDir.path()).mkdir(QStringLiteral("pic"));
        if (!FDb.Open(AppPath() + DatabaseFileName, settings::DefaultDatabasePassword.toString()))
            std::fprintf(stderr, "the database did not open\n");
        FillDatabase();
        WritePictures();
    }

    TSqlLiteDB& Db() { return FDb; }
    QStringList Weathers;

private:
    void FillDatabase()
    {
        std::mt19937 random(3);
        FDb.StartTransaction();
        for (int i = 0; i < 1000; ++i) {
            const QString monthDay = QString::asprintf("%02d-%02d", int(random() % 12) + 1, int(random() % 28) + 1);
            const int type = int(random() % 2);
            AddFestival(FDb, QStringLiteral("节日%1").arg(i), monthDay, type);
        }
        for (QDate day(2000, 1, 1); day.year() < 2030; day = day.addDays(1))
            SaveMemo(FDb, TMemoKind::Day, DayKey(day), QStringLiteral("第一行\r\n第二行V"), false);
        FDb.Commit();
    }

    void WritePictures()
    {
        const QList<QColor> colors{Qt::yellow, Qt::gray, Qt::blue, Qt::cyan, Qt::darkGray, Qt::white};
        for (int i = 0; i < colors.size(); ++i) {
            QImage icon(64, 64, QImage::Format_ARGB32);
            icon.fill(Qt::transparent);
            QPainter painter(&icon);
            painter.setBrush(colors[i]);
            painter.drawEllipse(4, 4, 56, 56);
            painter.end();
            Weathers << QStringLiteral("天气%1").arg(i);
            icon.save(AppPath() + QStringLiteral("pic/") + Weathers.back() + QStringLiteral(".png"));
        }
        QImage back(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&back);
        QLinearGradient gradient(0, 0, 4000, 3000);
        gradient.setColorAt(0, QColor(200, 230, 255));
        gradient.setColorAt(1, QColor(255, 240, 200));
        painter.fillRect(back.rect(), gradient);
        painter.end();
        back.save(AppPath() + QStringLiteral("back.jpg"));
    }

    QTemporaryDir FDir;
    TSqlLiteDB FDb;
};

TWorld* World = nullptr;

// A month grid on a 280 x 250 image, with the main window's default appearance.
struct TSurface {
    QImage Image{280, 250, QImage::Format_ARGB32_Premultiplied};
    TQtCanvas Canvas{Image};
    TDateGrid Grid{Canvas};

    TSurface()
    {
        // The look of a program without settings.
        Grid.NLColor = settings::NLColor.Default;
        Grid.XQColor = settings::XQColor.Default;
        Grid.YFColor = settings::YFColor.Default;
        Grid.GLColor = settings::GLColor.Default;
        Grid.XQtmd = static_cast<float>(settings::XQTenths.Default * 0.1);
        Grid.YFtmd = static_cast<float>(settings::YFTenths.Default * 0.1);
        Grid.NLtmd = static_cast<float>(settings::NLTenths.Default * 0.1);
    }

    // The month shown with its marks, read as the window reads them.
    void Show()
    {
        Grid.Init(EncodeDate(Shown));
        Grid.SetFestivals(Festivals(World->Db()));
        Grid.PutMemoMarks(MonthMemoMarks(World->Db(), MonthKey(Shown)));
    }
};

void BM_Init(benchmark::State& state)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(10, 0)));
    TSurface surface;
    for (auto _ : state) {
        surface.Show();
        benchmark::DoNotOptimize(surface.Grid.Cells.Count());
    }
}
BENCHMARK(BM_Init)->Unit(benchmark::kMicrosecond);

// Every paint after the first: the first one decodes the pictures.
void BM_DrawGrid(benchmark::State& state)
{
    TScopedClock clock(QDateTime(QDate(2019, 5, 15), QTime(10, 0)));
    TSurface surface;
    surface.Grid.BackFile = AppPath() + QStringLiteral("back.jpg");
    surface.Show();
    for (int i = 0; i < World->Weathers.size(); ++i)
        surface.Grid.Cells.SetWeather(14 + i, World->Weathers[i]);
    surface.Grid.DrawGrid();
    for (auto _ : state) {
        surface.Grid.DrawGrid();
        benchmark::DoNotOptimize(surface.Image.constBits());
    }
}
BENCHMARK(BM_DrawGrid)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace almanova

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    almanova::InstallSongFont();
    auto world = std::make_unique<almanova::TWorld>();
    almanova::World = world.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
