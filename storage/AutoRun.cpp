#include "storage/AutoRun.h"

#include "core/PrivateFile.h"
#include "core/RegularFile.h"
#include "core/Text.h"
#include "storage/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace almanova {
namespace {

QString AutostartDir()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/");
}

// A name becomes a file name in the autostart folder: it must stay a plain file name there.
bool IsSafeName(const QString& name)
{
    return !name.isEmpty() && name != u'.' && name != QStringLiteral("..") && !name.contains(u'/')
        && !name.contains(u'\\') && std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32; });
}

QString EntryPath(const QString& name) { return AutostartDir() + name + QStringLiteral(".desktop"); }

// The path as one quoted argument of an Exec line: the quoting escapes of a desktop entry, then the
// escapes of its string values, and "%" doubled so it is no field code.
QString QuotedExec(const QString& path)
{
    QString quoted;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

} // namespace

bool IsWow64() { return false; }

QString AutoRunName(const QString& executablePath) { return QFileInfo(executablePath).completeBaseName(); }

bool IsAutoRun(const QString& Name)
{
    if (!IsSafeName(Name))
        return false;
    const QString entry = EntryPath(Name);
    const QString section = QStringLiteral("Desktop Entry");
    return !ReadIni(section, QStringLiteral("Exec"), entry).isEmpty()
        && ReadIni(section, QStringLiteral("Hidden"), entry).compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
}

void SetAutoRun(const QString& Name, bool Enable, const QString& executablePath)
{
    if (!IsSafeName(Name))
        return;
    const QString entry = EntryPath(Name);
    if (!Enable) {
        QFile::remove(entry);
        return;
    }
    const QString program = executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : executablePath;
    if (program.isEmpty() || program.contains(u'\n') || program.contains(u'\r'))
        return;
    if (!QDir().mkpath(AutostartDir()))
        return;
    const QString content = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=%1\n"
                                           "Exec=%2\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(Name, QuotedExec(program));
    // Every start registers again; an entry that already says the same is left as it is (made private
    // as any other of the program's files), so a start writes and syncs nothing.
    const QByteArray bytes = content.toUtf8();
    QFile current;
    QString notRegular;
    if (OpenRegularFile(current, entry, TLinks::Refuse, notRegular) && current.size() == bytes.size()
        && current.readAll() == bytes) {
        MakePrivateFile(entry);
        return;
    }
    ReplaceFile(entry, bytes);
}

} // namespace almanova
