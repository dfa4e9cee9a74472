// Test entry point: a QApplication on the offscreen platform (unless one is asked for), so widget
// tests run without a display; HOME and XDG_CONFIG_HOME point into a private temporary directory so
// no test touches the real home or autostart folder, and the system bus is a place where none is, so
// no test listens on the machine's; no proxy of the machine's is used. The program's parts use the
// real built module.
#include "tests/support/ModuleEntry.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        // The machine's system bus is not the tests' to listen on: a test that needs a bus starts its own.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + home.path() + QStringLiteral("/no-system-bus")).toUtf8());
    }
    // Requests to the tests' servers on 127.0.0.1 go there, not to the machine's proxy.
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(proxy);
    almanova::SetProgramModule(&almanova::test::BuiltModule());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
