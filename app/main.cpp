#include "app/DataMain.h"
#include "mainwindow/Frm_ToolBar.h"
#include "monthview/SongFont.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <cstdio>

#ifdef ALMANOVA_STARTUP_PROBE
#include "app/StartupProbe.h"
#endif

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

} // namespace

int main(int argc, char* argv[])
{
    using namespace almanova;
#ifdef ALMANOVA_STARTUP_PROBE
    TStartupProbe probe;
#endif
    if (!HasDisplay()) {
        std::fputs("Almanova needs a graphical display: start it in a desktop session, or under a virtual "
                   "one with: xvfb-run -a ./Almanova\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Tool windows such as the notes window do not keep the program alive; the main window does.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second instance leaves before it opens, reads or writes any file of the first.
    TSingleInstance instance;
    if (!instance.TryLock(ApplicationTitle(QCoreApplication::applicationFilePath())))
        return 0;
#ifdef ALMANOVA_STARTUP_PROBE
    probe.Mark("lock");
#endif

    InstallSongFont();
#ifdef ALMANOVA_STARTUP_PROBE
    probe.Mark("font");
#endif
    TDataMain dataMain(QCoreApplication::applicationDirPath());
#ifdef ALMANOVA_STARTUP_PROBE
    probe.Mark("database");
#endif
    TFrm_ToolBar window(dataMain.Db(), dataMain.IniFile());
    QObject::connect(&window, &TFrm_ToolBar::Closed, &app, &QCoreApplication::quit);
    window.show();
#ifdef ALMANOVA_STARTUP_PROBE
    probe.QuitAfterFirstPaint(*window.R_ToolBar);
#endif
    return app.exec();
}
