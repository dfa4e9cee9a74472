#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace almanova {

// The names of the program's own files.
inline const QString SettingsFileName = QStringLiteral("Almanova.ini");
inline const QString DatabaseFileName = QStringLiteral("myData.sdb");
inline const QString LogFileName = QStringLiteral("Log.txt");

// Where the program keeps its files, decided once at start-up. Every folder ends in "/".
struct TFilePlaces {
    QString Settings; // the settings file
    QString Data;     // the database, the log, fetched holiday files
    QString Pictures; // the weather pictures
    bool Portable = true;

    bool operator==(const TFilePlaces&) const = default;
};

// What start-up knows about the executable's folder.
struct TProgramFolder {
    QString Path;             // the executable's folder
    bool HoldsFiles = false;  // it holds the settings file or the database
    bool Writable = false;
    // An installed program (its pictures lie in the shared data folder, not beside it): a system
    // folder such as /usr/bin that root can write to is still no place for one user's files.
    bool Installed = false;
    QString InstalledPictures; // the installed program's pictures
};

// Everything next to the executable.
TFilePlaces PortablePlaces(const QString& folder);

// The portable folder when it holds the program's files or, for a program that is not installed, can
// be written to; otherwise the user's
// XDG folders: settings in $XDG_CONFIG_HOME/Almanova, the rest in $XDG_DATA_HOME/Almanova (relative
// or unset values fall back to ~/.config and ~/.local/share), the pictures from the installed data
// folder.
TFilePlaces ChooseFilePlaces(const TProgramFolder& program, const QProcessEnvironment& env);

// The facts about a real executable folder; installedPictures is where an installed program's
// pictures lie: the program counts as installed when its folder holds no "pic" and that folder exists.
TProgramFolder InspectProgramFolder(const QString& folder, const QString& installedPictures);

// Creates the settings and data folders of per-user places (missing parents too) with mode 0700.
// Returns false with a readable reason when a folder cannot be made.
bool MakeFolders(const TFilePlaces& places, QString& error);

// Why a folder is no place for the user's files: it belongs to another user, or another user can write
// in it (it is open to everyone, or to a group that is not the user's own), and could have left links or
// files of theirs there. Empty for a folder of the user's own, and for one that does not exist.
QString ForeignFolderProblem(const QString& folder);

// A sentence saying which of the places are refused (see ForeignFolderProblem) or cannot be written to
// (the settings file, the database or its folder), so that saves will fail; empty when everything can be
// written.
QString ReadOnlyProblem(const TFilePlaces& places);

// The places of this run. Until set, the portable places of the executable's folder. Setting them
// refuses the settings and data folders that are foreign (ForeignFolderProblem) at that moment: the
// program reads what they hold and writes nothing in them, as in a folder it cannot write to.
TFilePlaces FilePlaces();
void SetFilePlaces(const TFilePlaces& places);
// Whether path lies in a refused folder of this run (or below one): nothing may be written there.
bool WriteRefused(const QString& path);

} // namespace almanova
