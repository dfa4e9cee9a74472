#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace almanova {

// The windowing platform to ask the toolkit for, empty to leave its own choice. In a Wayland session
// with XWayland at hand (DISPLAY set) the X11 platform is chosen, because placing the window, keeping
// it on top and letting clicks through need it; a platform the user chose (QT_QPA_PLATFORM) stands.
QString ChoosePlatform(const QProcessEnvironment& env);

// The features a run on the named platform lacks, as one log line; empty when it lacks none.
QString PlatformLimits(const QString& platformName);

} // namespace almanova
