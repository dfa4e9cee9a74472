/*
 * Picks the platform to request from the environment, before the application object exists, and
 * later words the limits of the one in use.
 */
#include "app/PlatformChoice.h"

namespace almanova {

QString ChoosePlatform(const QProcessEnvironment& env)
{
    // A variable set to an empty string counts as not set.
    const auto isSet = [&env](const char* name) { return !env.value(QString::fromLatin1(name)).isEmpty(); };
    if (isSet("QT_QPA_PLATFORM") || !isSet("DISPLAY"))
        return {};
    const bool wayland = isSet("WAYLAND_DISPLAY")
        || env.value(QStringLiteral("XDG_SESSION_TYPE")).compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    return wayland ? QStringLiteral("xcb") : QString();
}

QString PlatformLimits(const QString& platformName)
{
    // The prefix also covers variants such as "wayland-egl".
    if (!platformName.startsWith(QLatin1String("wayland")))
        return {};
    return QStringLiteral(" Warn:[Wayland 会话，无 X11 (DISPLAY 未设置): 窗口不能自定位置、不能置顶、透明处不能让点击穿透]");
}

} // namespace almanova
