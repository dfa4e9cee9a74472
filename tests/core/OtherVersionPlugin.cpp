// A plugin that names the module's interface with another version, as a module left from an older
// install does.
#include <QObject>
#include <QtPlugin>

class TOtherVersionPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.almanova.OnlineModule/2")
};

#include "OtherVersionPlugin.moc"
