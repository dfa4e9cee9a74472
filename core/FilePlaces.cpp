#include "core/FilePlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace almanova {
namespace {

QString Folder(const QString& path)
{
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, else the default under the home.
QString BaseFolder(const QProcessEnvironment& env, const QString& variable, const QString& underHome)
{
    const QString value = env.value(variable);
    if (QDir::isAbsolutePath(value))
        return value;
    QString home = env.value(QStringLiteral("HOME"));
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath();
    return home + u'/' + underHome;
}

// mkdir -p with mode 0700 for every folder it makes; the last one is set to 0700 also when it exists.
bool MakePrivateFolder(const QString& path, QString& error)
{
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(u'/');
    QString sofar;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        sofar += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (sofar.isEmpty() || QFileInfo(sofar).isDir())
            continue;
        if (::mkdir(QFile::encodeName(sofar).constData(), 0700) != 0 && errno != EEXIST) {
            error = QStringLiteral("cannot create the folder %1: %2").arg(sofar, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    if (::chmod(QFile::encodeName(clean).constData(), 0700) != 0) {
        error = QStringLiteral("cannot make the folder %1 private: %2").arg(clean, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool CanWrite(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

TFilePlaces& StoredPlaces()
{
    static TFilePlaces places;
    return places;
}

} // namespace

TFilePlaces PortablePlaces(const QString& folder)
{
    const QString place = Folder(folder);
    return TFilePlaces{place, place, place + QStringLiteral("pic/"), true};
}

TFilePlaces ChooseFilePlaces(const TProgramFolder& program, const QProcessEnvironment& env)
{
    if (program.HoldsFiles || (program.Writable && !program.Installed))
        return PortablePlaces(program.Path);
    const QString config = BaseFolder(env, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
    const QString data = BaseFolder(env, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share"));
    const QString pictures = program.InstalledPictures.isEmpty() ? program.Path + QStringLiteral("/pic")
                                                                 : program.InstalledPictures;
    return TFilePlaces{Folder(config + QStringLiteral("/Almanova")), Folder(data + QStringLiteral("/Almanova")),
                       Folder(pictures), false};
}

TProgramFolder InspectProgramFolder(const QString& folder, const QString& installedPictures)
{
    const QDir dir(folder);
    TProgramFolder program;
    program.Path = folder;
    program.HoldsFiles = dir.exists(SettingsFileName) || dir.exists(DatabaseFileName);
    program.Writable = CanWrite(folder);
    program.Installed = !QFileInfo(dir.filePath(QStringLiteral("pic"))).isDir() && QFileInfo(installedPictures).isDir();
    if (program.Installed)
        program.InstalledPictures = installedPictures;
    return program;
}

bool MakeFolders(const TFilePlaces& places, QString& error)
{
    if (places.Portable)
        return true;
    return MakePrivateFolder(places.Settings, error) && MakePrivateFolder(places.Data, error);
}

QString ReadOnlyProblem(const TFilePlaces& places)
{
    const QString ini = places.Settings + SettingsFileName;
    const QString db = places.Data + DatabaseFileName;
    QStringList readOnly;
    if (QFileInfo::exists(ini) ? !CanWrite(ini) : !CanWrite(places.Settings))
        readOnly << ini;
    if (QFileInfo::exists(db) && !CanWrite(db))
        readOnly << db;
    // SQLite writes its journal beside the database, and the log goes there too.
    if (!CanWrite(places.Data))
        readOnly << places.Data;
    if (readOnly.isEmpty())
        return {};
    return QStringLiteral("Almanova cannot write to %1: settings, memos, festivals and notes will not be saved; "
                          "the stored ones are kept and shown.")
        .arg(readOnly.join(QStringLiteral(", ")));
}

TFilePlaces FilePlaces()
{
    const TFilePlaces& places = StoredPlaces();
    return places.Data.isEmpty() ? PortablePlaces(QCoreApplication::applicationDirPath()) : places;
}
void SetFilePlaces(const TFilePlaces& places) { StoredPlaces() = places; }

} // namespace almanova
