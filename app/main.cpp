#include "app/DataMain.h"
#include "app/Product.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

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
    if (!HasDisplay()) {
        std::fputs("Almanova needs a graphical display: start it in a desktop session, or under a virtual "
                   "one with: xvfb-run -a ./Almanova\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    almanova::TDataMain dataMain(QCoreApplication::applicationDirPath());

    QLabel placeholder(QString::fromUtf16(almanova::product::Name));
    placeholder.setAlignment(Qt::AlignCenter);
    placeholder.resize(280, 250);
    placeholder.show();
    return app.exec();
}
