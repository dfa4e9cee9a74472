#include "storage/AutoRun.h"

#include "core/PrivateFile.h"
#include "core/Product.h"
#include "core/RegularFile.h"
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

// A text as the string value of a desktop entry: its one escape that a path can need.
QString StringValue(QString text) { return text.replace(u'\\', QStringLiteral("\\\\")); }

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
    return u'"' + StringValue(quoted).replace(u'%', QStringLiteral("%%")) + u'"';
}

} // namespace

bool IsWow64() { return false; }

QString AutoRunName(const QString& executablePath) { return QFileInfo(executablePath).completeBaseName(); }

bool RegistersAtFirstStart(const QString& executablePath)
{
    const QString build = QFileInfo(QString::fromUtf16(product::BuildFolder)).canonicalFilePath();
    const QString program = QFileInfo(executablePath).canonicalFilePath();
    return build.isEmpty() || !program.startsWith(build + u'/');
}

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
                                           "TryExec=%2\n"
                                           "Exec=%3\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(Name, StringValue(program), QuotedExec(program));
    // An entry that already says the same is left as it is (made private as any other of the
    // program's files): nothing is written or synced.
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
