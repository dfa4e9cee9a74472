/*
 * Decides which folders hold the settings, data and pictures, prepares them, and remembers which
 * ones must not be written to. InspectProgramFolder gathers facts from the disk, and
 * ChooseFilePlaces turns them into places without touching the disk itself. SetFilePlaces judges
 * the settings and data folders once and stores the result under a mutex, from which FilePlaces
 * and WriteRefused answer. ForeignFolderProblem is the one test of ownership and write access by
 * others, shared by the stored refusals and by the message ReadOnlyProblem builds.
 */
#include "core/FilePlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace almanova {
namespace {

QString Folder(const QString& path)
{
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // cleanPath drops a trailing slash except at the root, so this test keeps "/" from becoming
    // "//".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, else the default under the home.
QString BaseFolder(const QProcessEnvironment& env, const QString& variable, const QString& underHome)
{
    const QString value = env.value(variable);
    // An unset variable gives an empty string, which is not absolute, so it falls back just as a
    // relative value does.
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
        // "/home/u" splits into "", "home" and "u", so sofar runs through "", "/home" and
        // "/home/u"; the empty first step is skipped below.
        sofar += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (sofar.isEmpty() || QFileInfo(sofar).isDir())
            continue;
        // EEXIST is no failure, since another process may have made the folder after the check
        // above.
        if (::mkdir(QFile::encodeName(sofar).constData(), 0700) != 0 && errno != EEXIST) {
            error = QStringLiteral("cannot create the folder %1: %2").arg(sofar, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    // Another user's folder is left as it is (root could change it); it is refused afterwards.
    struct stat st {};
    if (::stat(QFile::encodeName(clean).constData(), &st) == 0 && st.st_uid != ::geteuid())
        return true;
    if (::chmod(QFile::encodeName(clean).constData(), 0700) != 0) {
        error = QStringLiteral("cannot make the folder %1 private: %2").arg(clean, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool CanWrite(const QString& path)
{
    // The system is asked instead of reading mode bits, so a read-only mount counts too. A path
    // that does not exist gives false, which is why ReadOnlyProblem tests for existence first.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// A group only the user is in: the user's primary group, named after the user, with no other members
// listed (the usual private group of each user).
bool IsPrivateGroup(gid_t gid)
{
    const uid_t uid = ::geteuid();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd user {};
    passwd* found = nullptr;
    // A user without an entry is reported as success with a null result, so both must be tested.
    if (::getpwuid_r(uid, &user, buffer.data(), buffer.size(), &found) != 0 || !found || user.pw_gid != gid)
        return false;
    const QByteArray name = user.pw_name;
    size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> groupBuffer(static_cast<size_t>(size > 0 ? size : 16384));
    group entry {};
    group* foundGroup = nullptr;
    if (::getgrgid_r(gid, &entry, groupBuffer.data(), groupBuffer.size(), &foundGroup) != 0 || !foundGroup
        || name != entry.gr_name)
        return false;
    // An empty list passes, as a primary group usually does not list its own user.
    for (char** member = entry.gr_mem; member && *member; ++member) {
        if (name != *member)
            return false;
    }
    return true;
}

// The state of this run. Mutex guards Places and Refused together, so a reader never pairs new
// places with old refusals; an empty Places.Data means that nothing has been set yet.
struct TStored {
    std::mutex Mutex;
    TFilePlaces Places;
    QStringList Refused; // cleaned folders, each ending in "/"
};

TStored& Stored()
{
    static TStored stored;
    return stored;
}

// Gives both sides of the comparison in WriteRefused the same form: absolute, without "." or ".."
// parts.
QString Cleaned(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

TFilePlaces PortablePlaces(const QString& folder)
{
    const QString place = Folder(folder);
    return TFilePlaces{place, place, place + QStringLiteral("pic/"), true};
}

TFilePlaces ChooseFilePlaces(const TProgramFolder& program, const QProcessEnvironment& env)
{
    // Files already there win even if the folder is read-only, so stored data stays in view. For
    // root running an installed program from /usr/bin, Writable is true but Installed sends the
    // files to the XDG folders.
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
    // The portable folder is the program's own and may be shared, so it is neither created nor set
    // to 0700.
    if (places.Portable)
        return true;
    // The data folder is not tried once the settings folder has failed, so error keeps the first
    // reason.
    return MakePrivateFolder(places.Settings, error) && MakePrivateFolder(places.Data, error);
}

QString ForeignFolderProblem(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return {};
    if (st.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(folder);
    // With the user's own private group, mode 0775 passes and 0777 does not. The group is looked
    // up only when its write bit is set.
    if ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !IsPrivateGroup(st.st_gid)))
        return QStringLiteral("other users can write to the folder %1").arg(folder);
    return {};
}

QString ReadOnlyProblem(const TFilePlaces& places)
{
    QStringList foreign;
    for (const QString& folder : {places.Settings, places.Data}) {
        const QString problem = ForeignFolderProblem(folder);
        // Portable places use one folder for settings and data, which would otherwise be named
        // twice.
        if (!problem.isEmpty() && !foreign.contains(problem))
            foreign << problem;
    }
    QString refused;
    if (!foreign.isEmpty())
        refused = QStringLiteral("Almanova does not write where another user could reach its files: %1; settings, "
                                 "memos, festivals and notes will not be saved there; the stored ones are shown.")
                      .arg(foreign.join(QStringLiteral(", ")));
    const QString ini = places.Settings + SettingsFileName;
    const QString db = places.Data + DatabaseFileName;
    QStringList readOnly;
    // A missing settings file has yet to be created, so its folder must be writable instead.
    if (QFileInfo::exists(ini) ? !CanWrite(ini) : !CanWrite(places.Settings))
        readOnly << ini;
    // A missing database is not named itself; the folder check below covers it.
    if (QFileInfo::exists(db) && !CanWrite(db))
        readOnly << db;
    // SQLite writes its journal beside the database, and the log goes there too.
    if (!CanWrite(places.Data))
        readOnly << places.Data;
    if (readOnly.isEmpty())
        return refused;
    const QString cannot = QStringLiteral("Almanova cannot write to %1: settings, memos, festivals and notes will "
                                          "not be saved; the stored ones are kept and shown.")
                               .arg(readOnly.join(QStringLiteral(", ")));
    return refused.isEmpty() ? cannot : refused + u' ' + cannot;
}

TFilePlaces FilePlaces()
{
    TStored& stored = Stored();
    const std::lock_guard lock(stored.Mutex);
    // The portable places are worked out anew on each call until SetFilePlaces has stored some.
    return stored.Places.Data.isEmpty() ? PortablePlaces(QCoreApplication::applicationDirPath()) : stored.Places;
}

void SetFilePlaces(const TFilePlaces& places)
{
    QStringList refused;
    // The folders are examined before the lock is taken, so readers do not wait for file and group
    // lookups. Later permission changes have no effect on WriteRefused until the places are set
    // again.
    for (const QString& folder : {places.Settings, places.Data}) {
        if (!folder.isEmpty() && !ForeignFolderProblem(folder).isEmpty())
            refused << Cleaned(folder) + u'/';
    }
    TStored& stored = Stored();
    const std::lock_guard lock(stored.Mutex);
    stored.Places = places;
    stored.Refused = refused;
}

bool WriteRefused(const QString& path)
{
    const QString cleaned = Cleaned(path);
    TStored& stored = Stored();
    const std::lock_guard lock(stored.Mutex);
    for (const QString& folder : stored.Refused) {
        // The added slash lets the refused folder match itself, while the slash ending each entry
        // keeps "/a/b/" from matching "/a/bc".
        if ((cleaned + u'/').startsWith(folder))
            return true;
    }
    return false;
}

} // namespace almanova
