// A program that starts its database as the widget does, in per-user places under the given folder,
// and prints each step of the key's move ("step <n>"), then "opened <connected> <key in settings file>"
// and quits. Given a step's number, it kills itself right after that step.
#include "app/DatabaseStart.h"

#include <QApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace almanova;
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int killAfter = argc > 2 ? std::atoi(argv[2]) : -1;
    const TFilePlaces places{folder, folder, folder, false};
    TDatabaseStart database(std::make_unique<TDataMain>(places, TDataMain::OpenLater));
    database.WatchKeySteps([killAfter](TDatabaseStart::TKeyStep step) {
        std::printf("step %d\n", static_cast<int>(step));
        std::fflush(stdout);
        if (static_cast<int>(step) == killAfter)
            std::raise(SIGKILL);
    });
    database.Report(
        &app,
        [&] {
            std::printf("opened %d %d\n", database.Data().Db().Connected() ? 1 : 0,
                        database.KeyInSettingsFile() ? 1 : 0);
            std::fflush(stdout);
            app.quit();
        },
        [] {}, [](const QString&) {});
    database.Start();
    return app.exec();
}
