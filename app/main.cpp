#include "app/CommandLine.h"
#include "app/DataMain.h"
#include "app/DatabaseStart.h"
#include "app/PlatformChoice.h"
#include "app/QtTranslations.h"
#include "core/Product.h"
#include "core/FilePlaces.h"
#include "core/Log.h"
#include "core/ProgramModule.h"
#include "mainwindow/Frm_ToolBar.h"
#include "monthview/SongFont.h"
#include "net/HttpCall.h"
#include "platform/Shape.h"
#include "platform/SingleInstance.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

#ifdef ALMANOVA_STARTUP_PROBE
#include "app/StartupProbe.h"
#define PROBE_MARK(step) probe.Mark(step)
#else
#define PROBE_MARK(step)
#endif

using namespace almanova;

namespace {

// Qt aborts with a long message when it finds no display; say it in one line instead.
bool HasDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The running executable, known before the application object exists.
QString ExecutablePath(const char* argv0)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return self.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : self;
}

// The places of this run's files; per-user folders are made here, before anything opens them.
TFilePlaces StartupPlaces(const QString& executable)
{
    const QString folder = QFileInfo(executable).absolutePath();
    const TFilePlaces places
        = ChooseFilePlaces(InspectProgramFolder(folder, folder + u'/' + QString::fromUtf16(product::InstalledPictures)),
                           QProcessEnvironment::systemEnvironment());
    QString error;
    if (!MakeFolders(places, error))
        std::fprintf(stderr, "Almanova: %s\n", error.toLocal8Bit().constData());
    return places;
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef ALMANOVA_STARTUP_PROBE
    TStartupProbe probe;
#endif
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine command = ParseCommandLine(arguments);
    if (command.Action != TCommandLine::TAction::Run) {
        std::fputs(command.Text.toLocal8Bit().constData(),
                   command.Action == TCommandLine::TAction::Error ? stderr : stdout);
        return command.ExitCode;
    }
    if (!HasDisplay()) {
        std::fputs("Almanova needs a graphical display: start it in a desktop session, or under a virtual "
                   "one with: xvfb-run -a ./Almanova\n",
                   stderr);
        return 1;
    }
    const QString platform = ChoosePlatform(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
    const QString executable = ExecutablePath(argc > 0 ? argv[0] : "Almanova");

    // A second instance leaves before it opens, reads or writes any file of the first. Without a
    // private runtime folder the lock lies in the data folder, so the places come first.
    const TFilePlaces places = StartupPlaces(executable);
    SetFilePlaces(places);
    TSingleInstance instance;
    if (!instance.TryLock(ApplicationTitle(executable))) {
        if (instance.Problem().isEmpty())
            return 0;
        std::fprintf(stderr, "%s\n", instance.Problem().toLocal8Bit().constData());
        return 1;
    }
    PROBE_MARK("lock");

    // Opening the database is mostly the password's key derivation: it runs on a thread of its own
    // once the month is first painted. The settings file is read here. Declared before the window, so
    // that it outlives it.
    TDatabaseStart database(std::make_unique<TDataMain>(places, TDataMain::OpenLater));

    QApplication app(argc, argv);
    // Looked for when weather, the holiday feed or the export first needs it.
    TProgramModule module(TProgramModule::ProgramPlaces());
    SetProgramModule(&module);
    THttpCall::SetProgramProxy(TSettings(places.Settings + SettingsFileName).Read(settings::Proxy));
    // Tool windows such as the notes window do not keep the program alive; the main window does.
    QApplication::setQuitOnLastWindowClosed(false);
    PROBE_MARK("toolkit");
    InstallSongFont();
    PROBE_MARK("font");
    // Qt's own texts (standard buttons, the file dialog) in the program's language.
    InstallQtTranslations();
    PROBE_MARK("qt texts");

    const QString readOnly = ReadOnlyProblem(places);
    if (!readOnly.isEmpty()) {
        std::fprintf(stderr, "%s\n", readOnly.toLocal8Bit().constData());
        WriteLog(QStringLiteral(" Err:[") + readOnly + u']', LogFileName);
    }
    const QString limits = PlatformLimits(QGuiApplication::platformName());
    if (!limits.isEmpty())
        WriteLog(limits, LogFileName);
    TDataMain& dataMain = database.Data();
    TFrm_ToolBar window(dataMain.Db(), dataMain.IniFile(), nullptr, database.IsOpen());
    database.Report(
        &window,
        [&] {
            PROBE_MARK("database");
            window.DatabaseOpened();
        },
        [&] { window.DatabaseWaiting(); }, [&](const QString&) { window.DatabaseLost(); });
    database.StartAfterFirstPaint(window);
    QObject::connect(&window, &TFrm_ToolBar::Closed, &app, &QCoreApplication::quit);
    window.show();
    PROBE_MARK("shown");
#ifdef ALMANOVA_STARTUP_PROBE
    probe.QuitWhenMarked(*window.findChild<QWidget*>(QStringLiteral("R_ToolBar")), [&] { return window.DatabaseOpen(); });
#endif
    return app.exec();
}
